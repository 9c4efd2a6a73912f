#pragma once
// The machine's power state through the real system: the shutdown privilege, ExitWindowsEx, sleep and
// hibernate, the display and the workstation's lock.
#include "system/services.h"

namespace tovrek::system {

class WinPower : public Power {
 public:
  // Enables SeShutdownPrivilege on the process's own token. True when the privilege is now enabled.
  bool EnableShutdownPrivilege() override;
  // ExitWindowsEx(flags, 0): only starts the shutdown, restart or log-off and returns at once.
  bool ExitSession(unsigned flags) override;
  bool Suspend(bool hibernate) override;
  bool HibernateAllowed() override;
  bool DisplayOff() override;
  bool LockWorkstation() override;
};

// One power request: the privilege first, then the request itself. The request is made even when the
// privilege step failed (the system then refuses it). Returns the request's result.
bool RequestPowerAction(Power& power, unsigned flags);

}  // namespace tovrek::system
