#include "system/carry_out_win.h"

#include "system/power_win.h"
#include "system/task_actions.h"

namespace tovrek::system {

bool CarryOutAction(Power& power, Launcher& launcher, int taskAction, const std::wstring& argument) {
  if (const auto flags = PowerFlagsFor(taskAction)) return RequestPowerAction(power, *flags);
  if (taskAction == task_action::kRunProgram) return launcher.RunProgram(argument);
  if (taskAction == task_action::kOpenAddress) return launcher.OpenAddress(argument);
  return true;
}

}  // namespace tovrek::system
