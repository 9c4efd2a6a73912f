#include "system/power_win.h"

#include <powrprof.h>

#include "win/unique_handle.h"

namespace tovrek::system {
namespace {

// The privilege record handed to AdjustTokenPrivileges: room for two entries (28 bytes), of which the
// first is used. The previous state comes back in a second record of the same size.
struct PrivilegeRecord {
  DWORD count = 0;
  LUID_AND_ATTRIBUTES entries[2]{};
};
static_assert(sizeof(PrivilegeRecord) == 28, "the privilege record is 28 bytes");

}  // namespace

bool WinPower::EnableShutdownPrivilege() {
  // Each step runs even when the one before failed: a token that did not open stays null and a failed
  // lookup leaves the LUID zero; the adjustment then simply fails.
  HANDLE rawToken = nullptr;
  ::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken);
  win::UniqueHandleKernel token(rawToken);

  LUID shutdown{};
  // An empty system name (not a missing one) names the local system.
  ::LookupPrivilegeValueW(L"", SE_SHUTDOWN_NAME, &shutdown);

  PrivilegeRecord wanted;
  wanted.count = 1;
  wanted.entries[0].Luid = shutdown;
  wanted.entries[0].Attributes = SE_PRIVILEGE_ENABLED;
  PrivilegeRecord previous;
  DWORD returnedLength = 0;
  ::SetLastError(ERROR_SUCCESS);
  const BOOL adjusted =
      ::AdjustTokenPrivileges(token.get(), FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(&wanted), sizeof previous,
                              reinterpret_cast<TOKEN_PRIVILEGES*>(&previous), &returnedLength);
  // AdjustTokenPrivileges succeeds with ERROR_NOT_ALL_ASSIGNED when the token lacks the privilege.
  return adjusted && ::GetLastError() == ERROR_SUCCESS;
}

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
