#include "system/power_flags.h"

namespace tovrek::system {

std::optional<unsigned> PowerFlagsFor(int taskAction) {
  switch (taskAction) {
    case task_action::kShutDown:
      return kExitPowerOff | kExitForce;
    case task_action::kRestart:
      return kExitReboot | kExitForce;
    case task_action::kLogOff:
      return kExitLogOff | kExitForce;
    default:
      return std::nullopt;
  }
}

}  // namespace tovrek::system
