#pragma once
// The six things a task can do, in the order of the main window's action list. The list, the tray menu's
// immediate items and the texts that report a failure all read this one table.
#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// What an action needs besides itself.
enum class ActionArgument { None, ProgramPath, Address, ReminderText };

struct TaskActionInfo {
  std::string_view caption;             // the list entry (UTF-8)
  std::optional<unsigned> powerFlags;   // the forced ExitWindowsEx request of a power action
  ActionArgument argument;
  // What the user is told when the action cannot be carried out: a power request the system refused gets
  // the text with the caption in it; a program or an address gets the text followed by the argument.
  std::string_view failurePrefix;
  std::string_view failureSuffix;
};

inline constexpr std::array<TaskActionInfo, 6> kTaskActions{{
    {"关闭计算机", kExitPowerOff | kExitForce, ActionArgument::None, "系统拒绝了关闭计算机",
     "的请求，请确认您有此权限后重试。"},
    {"重启计算机", kExitReboot | kExitForce, ActionArgument::None, "系统拒绝了重启计算机",
     "的请求，请确认您有此权限后重试。"},
    {"注销计算机", kExitLogOff | kExitForce, ActionArgument::None, "系统拒绝了注销计算机",
     "的请求，请确认您有此权限后重试。"},
    {"打开程序", std::nullopt, ActionArgument::ProgramPath, "无法启动程序：", ""},
    {"打开网页", std::nullopt, ActionArgument::Address, "无法打开网址：", ""},
    {"消息提醒", std::nullopt, ActionArgument::ReminderText, "", ""},
}};

// The table's row for an index of the action list, or null for an index outside it (no selection is -1).
const TaskActionInfo* TaskActionAt(int taskAction);

// True for shut down, restart and log off.
constexpr bool IsPowerAction(int taskAction) {
  return taskAction >= task_action::kShutDown && taskAction <= task_action::kLogOff;
}

// The forced ExitWindowsEx flags for a power action: 12 (power off), 6 (restart),
// 4 (log off). Any other action makes no power request at all: nullopt.
std::optional<unsigned> PowerFlagsFor(int taskAction);

// The text telling the user that `taskAction` could not be carried out with `argument` (UTF-8).
std::string FailureText(int taskAction, std::string_view argument);

}  // namespace tovrek::system
