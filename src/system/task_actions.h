#pragma once
// The ten things a task can do, in the order of the main window's action list. The list, the tray menu's
// immediate items and the texts that report a failure all read this one table.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tovrek::system {

// What a task does, in the order of the main window's action list (its value is the list's index, and the
// number the settings file keeps). The power actions are the first three, which end the session, and sleep and
// hibernate, after which the program goes on.
enum class TaskAction {
  ShutDown = 0,         // "关闭计算机"
  Restart = 1,          // "重启计算机"
  LogOff = 2,           // "注销计算机"
  RunProgram = 3,       // "打开程序"
  OpenAddress = 4,      // "打开网页"
  ShowReminder = 5,     // "消息提醒"
  Sleep = 6,            // "睡眠"
  Hibernate = 7,        // "休眠"
  DisplayOff = 8,       // "关闭显示器"
  LockWorkstation = 9,  // "锁定计算机"
};

// ExitWindowsEx flag bits, spelled out so the core needs no Windows header.
inline constexpr unsigned kExitLogOff = 0;    // EWX_LOGOFF
inline constexpr unsigned kExitReboot = 2;    // EWX_REBOOT
inline constexpr unsigned kExitForce = 4;     // EWX_FORCE
inline constexpr unsigned kExitPowerOff = 8;  // EWX_POWEROFF

// What an action needs besides itself.
enum class ActionArgument { None, ProgramPath, Address, ReminderText };

struct TaskActionInfo {
  std::string_view caption;            // the list entry (UTF-8)
  std::optional<unsigned> powerFlags;  // the forced ExitWindowsEx request of a power action
  ActionArgument argument;
  // What the user is told when the action cannot be carried out: a power request the system refused gets
  // the text with the caption in it; a program or an address gets the text followed by the argument.
  std::string_view failurePrefix;
  std::string_view failureSuffix;
};

inline constexpr std::array<TaskActionInfo, 10> kTaskActions{{
    {"关闭计算机", kExitPowerOff | kExitForce, ActionArgument::None, "系统拒绝了关闭计算机",
     "的请求，请确认您有此权限后重试。"},
    {"重启计算机", kExitReboot | kExitForce, ActionArgument::None, "系统拒绝了重启计算机",
     "的请求，请确认您有此权限后重试。"},
    {"注销计算机", kExitLogOff | kExitForce, ActionArgument::None, "系统拒绝了注销计算机",
     "的请求，请确认您有此权限后重试。"},
    {"打开程序", std::nullopt, ActionArgument::ProgramPath, "无法启动程序：", ""},
    {"打开网页", std::nullopt, ActionArgument::Address, "无法打开网址：", ""},
    {"消息提醒", std::nullopt, ActionArgument::ReminderText, "", ""},
    {"睡眠", std::nullopt, ActionArgument::None, "系统拒绝了睡眠", "的请求，请确认您有此权限后重试。"},
    {"休眠", std::nullopt, ActionArgument::None, "系统拒绝了休眠", "的请求，请确认系统已启用休眠后重试。"},
    {"关闭显示器", std::nullopt, ActionArgument::None, "系统拒绝了关闭显示器的请求。", ""},
    {"锁定计算机", std::nullopt, ActionArgument::None, "系统拒绝了锁定计算机的请求。", ""},
}};

// The action at an index of the action list, or nullopt for an index outside it (no selection is -1).
std::optional<TaskAction> TaskActionAt(int listIndex);
// The action's index in the action list (and in kTaskActions).
constexpr int ListIndexOf(TaskAction action) { return static_cast<int>(action); }
// The action's row of the table.
const TaskActionInfo& InfoOf(TaskAction action);

// True for shut down, restart and log off: the session ends with them.
constexpr bool EndsSession(TaskAction action) {
  return action == TaskAction::ShutDown || action == TaskAction::Restart || action == TaskAction::LogOff;
}

// True for the actions that change the machine's power state, announced by the 30-second warning and made with
// the shutdown privilege: the three that end the session, sleep and hibernate.
constexpr bool IsPowerAction(TaskAction action) {
  return EndsSession(action) || action == TaskAction::Sleep || action == TaskAction::Hibernate;
}

// The forced ExitWindowsEx flags for a power action: 12 (power off), 6 (restart),
// 4 (log off). Any other action makes no power request at all: nullopt.
std::optional<unsigned> PowerFlagsFor(TaskAction action);

// The text telling the user that `action` could not be carried out with `argument` (UTF-8).
std::string FailureText(TaskAction action, std::string_view argument);

}  // namespace tovrek::system
