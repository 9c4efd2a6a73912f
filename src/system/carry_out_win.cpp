#include "system/carry_out_win.h"

#include "system/power_win.h"
#include "system/task_actions.h"

namespace tovrek::system {

bool CarryOutAction(Power& power, Launcher& launcher, TaskAction action, const std::wstring& argument) {
  if (const auto flags = PowerFlagsFor(action)) return RequestPowerAction(power, *flags);
  if (action == TaskAction::RunProgram) return launcher.RunProgram(argument);
  if (action == TaskAction::OpenAddress) return launcher.OpenAddress(argument);
  switch (action) {
    case TaskAction::Sleep:
    case TaskAction::Hibernate:
      power.EnableShutdownPrivilege();
      return power.Suspend(action == TaskAction::Hibernate);
    case TaskAction::DisplayOff:
      return power.DisplayOff();
    case TaskAction::LockWorkstation:
      return power.LockWorkstation();
    default:
      return true;
  }
}

}  // namespace tovrek::system
