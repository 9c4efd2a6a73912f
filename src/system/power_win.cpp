#include "system/power_win.h"

#include <powrprof.h>

#include "system/privilege_win.h"

namespace tovrek::system {

bool WinPower::EnableShutdownPrivilege() { return ProcessPrivilege(SE_SHUTDOWN_NAME).Enabled(); }

bool WinPower::ExitSession(unsigned flags) { return ::ExitWindowsEx(flags, 0) != FALSE; }

bool WinPower::Suspend(bool hibernate) {
  // Not forced: programs may still refuse; wake-up events stay as the system has them.
  return ::SetSuspendState(hibernate ? TRUE : FALSE, FALSE, FALSE) != FALSE;
}

bool WinPower::HibernateAllowed() { return ::IsPwrHibernateAllowed() != FALSE; }

bool WinPower::DisplayOff() {
  // The request goes to the windows of the desktop, whose default handling asks the system; posted, so that a
  // window that does not answer cannot hold the program.
  return ::PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, 2) != FALSE;
}

bool WinPower::LockWorkstation() { return ::LockWorkStation() != FALSE; }

bool RequestPowerAction(Power& power, unsigned flags) {
  power.EnableShutdownPrivilege();
  return power.ExitSession(flags);
}

}  // namespace tovrek::system
