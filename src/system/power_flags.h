#pragma once

#include <optional>

namespace tovrek::system {

// Indexes of the action list on the main window; 0 to 2 are the power actions.
namespace task_action {
inline constexpr int kShutDown = 0;      // "关闭计算机"
inline constexpr int kRestart = 1;       // "重启计算机"
inline constexpr int kLogOff = 2;        // "注销计算机"
inline constexpr int kRunProgram = 3;    // "打开程序"
inline constexpr int kOpenAddress = 4;   // "打开网页"
inline constexpr int kShowReminder = 5;  // "消息提醒"
}  // namespace task_action

// ExitWindowsEx flag bits, spelled out so the core needs no Windows header.
inline constexpr unsigned kExitLogOff = 0;    // EWX_LOGOFF
inline constexpr unsigned kExitReboot = 2;    // EWX_REBOOT
inline constexpr unsigned kExitForce = 4;     // EWX_FORCE
inline constexpr unsigned kExitPowerOff = 8;  // EWX_POWEROFF

// True for shut down, restart and log off.
constexpr bool IsPowerAction(int taskAction) {
  return taskAction >= task_action::kShutDown && taskAction <= task_action::kLogOff;
}

// The forced ExitWindowsEx flags for a power action: 12 (power off), 6 (restart),
// 4 (log off). Any other action makes no power request at all: nullopt.
std::optional<unsigned> PowerFlagsFor(int taskAction);

}  // namespace tovrek::system
