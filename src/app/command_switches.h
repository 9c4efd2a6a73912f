#pragma once
// The command line's switches, one table: what the line is read with, and what the usage text lists.
#include <array>
#include <optional>
#include <string_view>

#include "system/task_actions.h"
#include "win/ascii_text.h"

namespace tovrek::app::command_switches {

using system::TaskAction;

// Idle, AfterExit, NetIdle, CpuIdle: the conditions a task may wait for instead of a time; For: the minutes of
// the last two, whose limit is an optional value (the next argument when it names no switch).
// clang-format off
enum class Role { Action, At, In, Tomorrow, Daily, Days, Cancel, Status, Hide, Utf8, Help, SyncTime, Postpone,
                  History, Idle, AfterExit, NetIdle, CpuIdle, For };
// clang-format on

// The groups of the usage text, in its order.
enum class Group { Task, Time, Other };

struct Switch {
  std::string_view name;  // lower case, without its "/" or "-"
  Role role;
  std::optional<TaskAction> action;  // the action of an action switch
  std::string_view missing;          // what a switch that takes a value lacks without it; empty: takes no value
  Group group;
  std::string_view shown;    // its line in the usage text, as written there; empty: shown with the one before
  std::string_view meaning;  // what it does, in the usage text
};

inline constexpr std::array<Switch, 29> kSwitches{{
    {"shutdown", Role::Action, TaskAction::ShutDown, "", Group::Task, "/shutdown", "关闭计算机"},
    {"restart", Role::Action, TaskAction::Restart, "", Group::Task, "/restart", "重启计算机"},
    {"logoff", Role::Action, TaskAction::LogOff, "", Group::Task, "/logoff", "注销计算机"},
    {"run", Role::Action, TaskAction::RunProgram, "缺少程序路径", Group::Task, "/run 程序路径", "打开程序"},
    {"open", Role::Action, TaskAction::OpenAddress, "缺少网址", Group::Task, "/open 网址", "打开网页"},
    {"remind", Role::Action, TaskAction::ShowReminder, "缺少提醒内容", Group::Task, "/remind 内容", "消息提醒"},
    {"sleep", Role::Action, TaskAction::Sleep, "", Group::Task, "/sleep", "睡眠"},
    {"hibernate", Role::Action, TaskAction::Hibernate, "", Group::Task, "/hibernate", "休眠"},
    {"displayoff", Role::Action, TaskAction::DisplayOff, "", Group::Task, "/displayoff", "关闭显示器"},
    {"lock", Role::Action, TaskAction::LockWorkstation, "", Group::Task, "/lock", "锁定计算机"},
    {"at", Role::At, std::nullopt, "缺少时间", Group::Time, "/at HH:MM[:SS]", "今天的这一时刻（小时可只写一位）"},
    {"tomorrow", Role::Tomorrow, std::nullopt, "", Group::Time, "/tomorrow", "与 /at 一起使用：改为明天的这一时刻"},
    {"daily", Role::Daily, std::nullopt, "", Group::Time, "/daily",
     "与 /at 一起使用：每天这一时刻执行（程序重新启动后照常）"},
    {"days", Role::Days, std::nullopt, "缺少星期", Group::Time, "/days 星期",
     "与 /at 一起使用：每逢这些星期执行，1 为周一，7 为周日（如 1-5、6,7、1,3,5）"},
    {"in", Role::In, std::nullopt, "缺少分钟数", Group::Time, "/in 分钟数",
     "多少分钟之后（大于 0、小于 300，可带小数）"},
    {"idle", Role::Idle, std::nullopt, "缺少分钟数", Group::Time, "/idle 分钟数",
     "无人操作（没有键盘和鼠标输入）这么多分钟之后（1 到 1440）"},
    {"afterexit", Role::AfterExit, std::nullopt, "缺少程序名", Group::Time, "/afterexit 程序名",
     "这个程序（如 backup.exe）的所有进程都结束之后"},
    {"netidle", Role::NetIdle, std::nullopt, "", Group::Time, "/netidle [KB/s]",
     "网络收发合计低于这个流量（默认 10 KB/s）持续 /for 分钟（默认 3）之后"},
    {"cpuidle", Role::CpuIdle, std::nullopt, "", Group::Time, "/cpuidle [百分数]",
     "处理器占用低于这个百分数（默认 10）持续 /for 分钟（默认 3）之后"},
    {"for", Role::For, std::nullopt, "缺少分钟数", Group::Time, "/for 分钟数",
     "与 /netidle 或 /cpuidle 一起使用：持续多少分钟（1 到 1440）"},
    {"cancel", Role::Cancel, std::nullopt, "", Group::Other, "/cancel", "取消正在执行的任务；可与新任务一起使用"},
    {"postpone", Role::Postpone, std::nullopt, "缺少分钟数", Group::Other, "/postpone 分钟数",
     "把正在执行的任务推迟这么多分钟（1 到 299 的整数；每天的任务只推迟这一次）"},
    {"status", Role::Status, std::nullopt, "", Group::Other, "/status",
     "报告正在执行的任务和剩余时间；不能与任务、时间或 /cancel 一起使用"},
    {"hide", Role::Hide, std::nullopt, "", Group::Other, "/hide", "程序留在通知区域，不显示主窗口"},
    {"utf8", Role::Utf8, std::nullopt, "", Group::Other, "/utf8",
     "输出到管道或文件时用 UTF-8（否则用控制台的代码页，如 936）"},
    {"synctime", Role::SyncTime, std::nullopt, "", Group::Other, "/synctime",
     "不打开窗口，从时间服务器校正系统时间（单独使用；退出代码 0 已校正或无需校正，2 没有可用的回答，3 "
     "系统拒绝修改时间）"},
    // Its value may be left out: the next argument is its value only when it is no switch.
    {"history", Role::History, std::nullopt, "", Group::Other, "/history [行数]",
     "显示任务记录的最后若干行（默认 20 行，至多 1000 行；程序是否运行均可；只能与 /utf8 一起使用）"},
    {"?", Role::Help, std::nullopt, "", Group::Other, "/? 或 /help", "显示本说明"},
    {"help", Role::Help, std::nullopt, "", Group::Other, "", ""},
}};

// Whether `argument` is written as a switch: "/name" or "-name".
inline bool IsSwitchLike(std::string_view argument) {
  return !argument.empty() && (argument[0] == '/' || argument[0] == '-');
}

// The index in kSwitches of the switch `argument` names, if it names one (in any letter case).
inline std::optional<std::size_t> FindSwitch(std::string_view argument) {
  if (!IsSwitchLike(argument)) return std::nullopt;
  const std::string_view name = argument.substr(1);
  for (std::size_t i = 0; i < kSwitches.size(); ++i) {
    if (win::EqualsAsciiFolded(name, kSwitches[i].name)) return i;
  }
  return std::nullopt;
}

}  // namespace tovrek::app::command_switches
