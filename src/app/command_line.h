#pragma once
// The command line, for scripts and administrators: one task armed, the running task cancelled or reported,
// the window kept in the tray, all without a click. The arguments come in as UTF-8, one string each, without
// the program's own name.
//
// Every switch starts with "/" or "-" and is read in any letter case: "/shutdown", "-ShutDown" and
// "/SHUTDOWN" are one switch. A switch that takes a value takes the NEXT argument as it stands, whatever it
// looks like: "/remind -5度" reminds of "-5度", and "/remind /at" reminds of "/at" (the line then lacks a
// time). Only a switch that ends the line is missing its value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "scheduler/conditions.h"
#include "scheduler/weekdays.h"
#include "system/task_actions.h"

namespace tovrek::app {

// "/at HH:MM[:SS]": a time of day, today or (with "/tomorrow") tomorrow; with "/daily" every day, with "/days"
// on the weekdays given.
struct ClockTime {
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59; 0 when left out
  bool tomorrow = false;
  bool daily = false;  // it repeats: after each dispatch the same time on the next of `days`
  scheduler::Weekdays days = scheduler::kEveryDay;
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// "/in MINUTES": a delay, kept as typed. Whether it is acceptable is the task panel's own rule
// (scheduler::CountDelay), which the program applies when it arms the task, with the panel's own message.
struct Delay {
  std::string minutesText;
  friend bool operator==(const Delay&, const Delay&) = default;
};

// No time, a time of day or a delay.
using TaskTime = std::variant<std::monostate, ClockTime, Delay>;

// What a well-formed line asks for. An action always comes with a time and a time with an action.
struct Command {
  std::optional<system::TaskAction> action;
  std::string argument;  // the program path, address or reminder text of actions 3 to 5, as given
  TaskTime time;
  bool cancel = false;    // "/cancel": the running task goes first (a new task replaces it even without this)
  bool status = false;    // "/status": report the running task; nothing else but "/hide" comes with it
  bool hide = false;      // "/hide": the window stays in the tray
  bool help = false;      // "/?" or "/help": the usage text, and nothing else happens
  bool syncTime = false;  // "/synctime": correct the clock from the time servers, without a window, alone
  bool utf8 = false;      // "/utf8": what is printed into a pipe or a file is UTF-8, not the OEM code page
  // "/postpone MINUTES": the running task's instant moves that many minutes on (1 to kMaxPostponeMinutes).
  std::optional<int> postponeMinutes;
  int history = 0;        // "/history [N]": print the last N lines of the task history (0: not asked), alone
  // "/idle N", "/afterexit NAME.exe", "/netidle [KBPS] [/for N]", "/cpuidle [PERCENT] [/for N]": the task waits
  // for this condition; it takes the place of a time (and counts as the one time a line may have).
  std::optional<scheduler::Condition> condition;
  friend bool operator==(const Command&, const Command&) = default;

  // Whether the line asks the running program for something (a task, /cancel or /status), rather than only
  // how the program starts (/hide, /utf8).
  bool ForTheProgram() const { return action.has_value() || cancel || status || postponeMinutes.has_value(); }
};

// The most minutes /postpone moves a task on by.
inline constexpr int kMaxPostponeMinutes = 299;

// An empty line: the program starts as usual.
struct NoCommand {
  friend bool operator==(const NoCommand&, const NoCommand&) = default;
};

// A line that cannot be carried out: what is wrong with it (UTF-8), naming the switch as it was written.
struct CommandLineError {
  std::string message;
  friend bool operator==(const CommandLineError&, const CommandLineError&) = default;
};

using ParsedCommandLine = std::variant<NoCommand, Command, CommandLineError>;

// What a line may hold at all, whoever reads it: the starting process before it hands the line on, and the
// running program when it takes a line handed to it. At most kMaxArguments arguments; each well-formed UTF-8
// without control characters (tab, line feed and carriage return aside); all of them together, each counted
// with one more unit for its end, at most kMaxLineUnits UTF-16 code units.
inline constexpr std::size_t kMaxArguments = 64;
inline constexpr std::size_t kMaxLineUnits = 16383;

// Control characters no argument may carry: all of C0 but tab, line feed and carriage return, and DEL.
bool IsRefusedControl(char32_t character);

// What is wrong with the line by the rule above (UTF-8, naming the argument), or nothing.
std::optional<std::string> LineFault(std::span<const std::string> arguments);

// Reads the arguments after the program's name. A line that breaks the rule of LineFault is refused first, with
// its reason. Then "/?" or "/help" anywhere on the line (as a switch, not as
// the value of one) gives the usage request alone, whatever else the line holds. An empty line is
// NoCommand. Otherwise the line is wrong at its first fault, looking first along the line, switch by switch:
//  - an unknown switch, a word that is no switch's value, a switch given twice, a value missing at the end
//    of the line, a second action, a second time;
//  - a value of /at that is no time "H:MM", "HH:MM", "H:MM:SS" or "HH:MM:SS" (hour 0-23, minute and second
//    0-59, ASCII digits); an empty value of /in; a value of /run, /open or /remind that is empty or only
//    blanks (spaces, tabs, line breaks, the ideographic space U+3000);
// and then at the line as a whole:
//  - a condition's number that is not a whole number in its range (minutes 1-1440, KB/s 1-1000000, percent
//    1-99), a program name that ConditionFault refuses (".exe" is added to a name without an extension);
//  - a condition with a time or a second condition (along the line); /for without /netidle or /cpuidle;
//  - a value of /days that ParseWeekdays refuses;
//  - /status with an action, a time, /tomorrow, /daily, /days or /cancel;
//  - /synctime with anything else; /history with anything but /utf8, or a number of lines that is no whole number
//    from 1 to kMaxHistoryLines (its value is the next argument when that is no switch, else kDefaultHistoryLinesText);
//  - /postpone with an action, a time, /tomorrow, /daily, /days, /cancel or /status; its value not a whole number
//    from 1 to kMaxPostponeMinutes in ASCII digits (found along the line);
//  - /tomorrow, /daily or /days without /at; /daily with /days;
//  - an action without a time, a time without an action.
ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments);

inline constexpr std::string_view kDefaultHistoryLinesText = "20";
inline constexpr int kMaxHistoryLines = 1000;  // all the task history keeps

// Whether any argument names "/utf8": the answer to a wrong line follows it too, wherever it stands.
bool AsksForUtf8(std::span<const std::string> arguments);

// The process's exit code once a command line has been handled.
enum class ExitCode : int {
  Done = 0,         // carried out; for /status: a task runs
  NothingToDo = 1,  // /status: no task runs; /cancel alone: there was no task to cancel
  Refused = 2,      // the line is wrong, or the running program refused it (e.g. a time already past)
  NoAnswer = 3,     // the running program did not answer
};

// The text shown for "/?": every switch of the table the parser reads, the exit codes and examples (UTF-8, lines
// ending in "\n").
std::string_view UsageText();

// The /status answer while no task runs.
inline constexpr std::string_view kIdleStatus = "没有正在执行的任务";

// The /status answer while a task runs: its caption, its due time of day and the time left, e.g.
// "关闭计算机 23:30:00 还有 12分05秒", "消息提醒 08:00:00 还有 1小时02分05秒", "重启计算机 00:00:09 还有 0分09秒"; a
// repeating task's due time names its weekday: "消息提醒 周一 18:00:00 还有 …".
// A negative time left is shown as 0.
std::string StatusLine(std::string_view actionCaption, std::string_view dueTime, int64_t secondsLeft);

// The answer to /postpone: how far, then the task's status line with its new instant, e.g.
// "已推迟 10 分钟：关闭计算机 23:10:00 还有 10分29秒".
std::string PostponedLine(int minutes, std::string_view statusLine);

// The answer to a task that replaced the running one: the new task's status line, then what it replaced, e.g.
// "消息提醒 10:09:00 还有 9分00秒（已取代原任务：消息提醒 10:07:00）".
std::string ReplacedLine(std::string_view statusLine, std::string_view oldCaption, std::string_view oldDueTime);

}  // namespace tovrek::app
