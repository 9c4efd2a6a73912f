#include "app/command_line.h"

#include <array>
#include <cstdio>

#include "app/tray_tip.h"
#include "system/task_actions.h"

namespace tovrek::app {
namespace {

using system::TaskAction;

enum class Role { Action, At, In, Tomorrow, Daily, Days, Cancel, Status, Hide, Help, SyncTime };

struct Switch {
  std::string_view name;  // lower case, without its "/" or "-"
  Role role;
  std::optional<TaskAction> action;  // the action of an action switch
  std::string_view missing;          // what a switch that takes a value lacks without it; empty: takes no value
};

constexpr std::array<Switch, 21> kSwitches{{
    {"shutdown", Role::Action, TaskAction::ShutDown, ""},
    {"restart", Role::Action, TaskAction::Restart, ""},
    {"logoff", Role::Action, TaskAction::LogOff, ""},
    {"run", Role::Action, TaskAction::RunProgram, "缺少程序路径"},
    {"open", Role::Action, TaskAction::OpenAddress, "缺少网址"},
    {"remind", Role::Action, TaskAction::ShowReminder, "缺少提醒内容"},
    {"sleep", Role::Action, TaskAction::Sleep, ""},
    {"hibernate", Role::Action, TaskAction::Hibernate, ""},
    {"displayoff", Role::Action, TaskAction::DisplayOff, ""},
    {"lock", Role::Action, TaskAction::LockWorkstation, ""},
    {"at", Role::At, std::nullopt, "缺少时间"},
    {"in", Role::In, std::nullopt, "缺少分钟数"},
    {"tomorrow", Role::Tomorrow, std::nullopt, ""},
    {"daily", Role::Daily, std::nullopt, ""},
    {"days", Role::Days, std::nullopt, "缺少星期"},
    {"cancel", Role::Cancel, std::nullopt, ""},
    {"status", Role::Status, std::nullopt, ""},
    {"hide", Role::Hide, std::nullopt, ""},
    {"?", Role::Help, std::nullopt, ""},
    {"help", Role::Help, std::nullopt, ""},
    {"synctime", Role::SyncTime, std::nullopt, ""},
}};

bool IsSwitchLike(std::string_view argument) { return !argument.empty() && (argument[0] == '/' || argument[0] == '-'); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The index in kSwitches of the switch `argument` names, if it names one.
std::optional<size_t> FindSwitch(std::string_view argument) {
  if (!IsSwitchLike(argument)) return std::nullopt;
  const std::string_view name = argument.substr(1);
  for (size_t i = 0; i < kSwitches.size(); ++i) {
    const std::string_view known = kSwitches[i].name;
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k) same = AsciiLower(name[k]) == known[k];
    if (same) return i;
  }
  return std::nullopt;
}

// True when nothing but blanks remains of `text`: spaces, tabs, line breaks and the ideographic space.
bool IsBlank(std::string_view text) {
  static constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  while (!text.empty()) {
    if (text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n') {
      text.remove_prefix(1);
    } else if (text.starts_with(kIdeographicSpace)) {
      text.remove_prefix(kIdeographicSpace.size());
    } else {
      return false;
    }
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of two digits at `at`, or -1.
int TwoDigits(std::string_view text, size_t at) {
  if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// "H:MM", "HH:MM", "H:MM:SS" or "HH:MM:SS" within the day.
std::optional<ClockTime> ParseClockTime(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon != 1 && colon != 2) return std::nullopt;
  int hour = 0;
  for (size_t i = 0; i < colon; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    hour = hour * 10 + (text[i] - '0');
  }
  const std::string_view rest = text.substr(colon);  // ":MM" or ":MM:SS"
  if (rest.size() != 3 && !(rest.size() == 6 && rest[3] == ':')) return std::nullopt;
  const int minute = TwoDigits(rest, 1);
  const int second = rest.size() == 6 ? TwoDigits(rest, 4) : 0;
  if (hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return ClockTime{hour, minute, second};
}

std::string Shown(std::string_view argument) { return argument.empty() ? std::string("\"\"") : std::string(argument); }

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
  if (arguments.empty()) return NoCommand{};

  Command command;
  bool help = false;
  std::optional<std::string> fault;  // the first one along the line
  auto fail = [&](std::string message) {
    if (!fault) fault = std::move(message);
  };
  // Each switch as written, for the faults of the line as a whole.
  std::string actionSwitch, timeSwitch, tomorrowSwitch, dailySwitch, daysSwitch, statusSwitch, syncTimeSwitch;
  scheduler::Weekdays days = scheduler::kEveryDay;
  std::size_t switches = 0;
  std::array<bool, kSwitches.size()> seen{};

  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& written = arguments[i];
    const std::optional<size_t> found = FindSwitch(written);
    if (!found) {
      fail(IsSwitchLike(written) ? "未知的参数：" + written
                                 : "多余的参数：" + Shown(written) + "（含空格的内容请用引号括起）");
      continue;
    }
    const Switch& known = kSwitches[*found];
    std::string_view value;
    if (!known.missing.empty()) {
      if (i + 1 == arguments.size()) {
        fail("参数 " + written + " " + std::string(known.missing));
        continue;
      }
      value = arguments[++i];
    }
    if (known.role == Role::Help) {
      help = true;
      continue;
    }
    if (seen[*found]) {
      fail("参数 " + written + " 重复");
      continue;
    }
    seen[*found] = true;
    ++switches;

    switch (known.role) {
      case Role::Action:
        if (command.action) {
          fail("只能指定一个任务：" + written);
        } else if (!known.missing.empty() && IsBlank(value)) {
          fail("参数 " + written + " " + std::string(known.missing));
        } else {
          command.action = known.action;
          command.argument = value;
          actionSwitch = written;
        }
        break;
      case Role::At:
      case Role::In:
        if (!std::holds_alternative<std::monostate>(command.time)) {
          fail("只能指定一个时间：" + written);
        } else if (known.role == Role::In) {
          if (value.empty()) {
            fail("参数 " + written + " " + std::string(known.missing));
          } else {
            command.time = Delay{std::string(value)};
            timeSwitch = written;
          }
        } else if (const std::optional<ClockTime> at = ParseClockTime(value)) {
          command.time = *at;
          timeSwitch = written;
        } else {
          fail("参数 " + written + " 的时间格式应为 HH:MM 或 HH:MM:SS：" + Shown(value));
        }
        break;
      case Role::Tomorrow:
        tomorrowSwitch = written;
        break;
      case Role::Daily:
        dailySwitch = written;
        break;
      case Role::Days: {
        const auto parsed = scheduler::ParseWeekdays(value);
        if (const auto* reason = std::get_if<std::string>(&parsed)) {
          fail("参数 " + written + " 有误：" + *reason);
        } else {
          days = std::get<scheduler::Weekdays>(parsed);
          daysSwitch = written;
        }
        break;
      }
      case Role::Cancel:
        command.cancel = true;
        break;
      case Role::Status:
        command.status = true;
        statusSwitch = written;
        break;
      case Role::Hide:
        command.hide = true;
        break;
      case Role::Help:
        break;
      case Role::SyncTime:
        command.syncTime = true;
        syncTimeSwitch = written;
        break;
    }
  }

  if (help) return Command{.help = true};
  if (fault) return CommandLineError{*fault};

  if (command.syncTime && switches > 1) return CommandLineError{syncTimeSwitch + " 只能单独使用"};
  const bool hasTime = !std::holds_alternative<std::monostate>(command.time);
  if (command.status && (command.action || hasTime || !tomorrowSwitch.empty() || !dailySwitch.empty() ||
                         !daysSwitch.empty() || command.cancel)) {
    return CommandLineError{statusSwitch + " 不能与任务、时间或 /cancel 一起使用"};
  }
  if (!tomorrowSwitch.empty()) {
    ClockTime* at = std::get_if<ClockTime>(&command.time);
    if (!at) return CommandLineError{tomorrowSwitch + " 需要与 /at 一起使用"};
    at->tomorrow = true;
  }
  if (!dailySwitch.empty()) {
    ClockTime* at = std::get_if<ClockTime>(&command.time);
    if (!at) return CommandLineError{dailySwitch + " 需要与 /at 一起使用"};
    at->daily = true;
  }
  if (!daysSwitch.empty()) {
    if (!dailySwitch.empty()) return CommandLineError{dailySwitch + " 与 " + daysSwitch + " 不能一起使用"};
    ClockTime* at = std::get_if<ClockTime>(&command.time);
    if (!at) return CommandLineError{daysSwitch + " 需要与 /at 一起使用"};
    at->daily = true;
    at->days = days;
  }
  if (command.action && !hasTime) return CommandLineError{"任务 " + actionSwitch + " 需要一个时间（/at 或 /in）"};
  if (hasTime && !command.action) {
    return CommandLineError{"时间 " + timeSwitch +
                            " 需要一个任务（/shutdown、/restart、/logoff、/run、/open、/remind、/sleep、/hibernate、"
                            "/displayoff 或 /lock）"};
  }
  return command;
}

std::string_view UsageText() {
  return "用法：Tovrek2010.exe [任务 时间] [/cancel] [/status] [/hide] [/?]\n"
         "\n"
         "任务（至多一个，须与一个时间一起给出）：\n"
         "  /shutdown          关闭计算机\n"
         "  /restart           重启计算机\n"
         "  /logoff            注销计算机\n"
         "  /run 程序路径      打开程序\n"
         "  /open 网址         打开网页\n"
         "  /remind 内容       消息提醒\n"
         "  /sleep             睡眠\n"
         "  /hibernate         休眠\n"
         "  /displayoff        关闭显示器\n"
         "  /lock              锁定计算机\n"
         "\n"
         "时间（至多一个，须与一个任务一起给出）：\n"
         "  /at HH:MM[:SS]     今天的这一时刻（小时可只写一位）\n"
         "  /tomorrow          与 /at 一起使用：改为明天的这一时刻\n"
         "  /daily             与 /at 一起使用：每天这一时刻执行（程序重新启动后照常）\n"
         "  /days 星期         与 /at 一起使用：每逢这些星期执行，1 为周一，7 为周日（如 1-5、6,7、1,3,5）\n"
         "  /in 分钟数         多少分钟之后（大于 0、小于 300，可带小数）\n"
         "\n"
         "其他：\n"
         "  /cancel            取消正在执行的任务；可与新任务一起使用\n"
         "  /status            报告正在执行的任务和剩余时间；不能与任务、时间或 /cancel 一起使用\n"
         "  /hide              程序留在通知区域，不显示主窗口\n"
         "  /synctime          不打开窗口，从时间服务器校正系统时间（单独使用；退出代码 0 已校正或无需校正，\n"
         "                     2 没有可用的回答，3 系统拒绝修改时间）\n"
         "  /? 或 /help        显示本说明\n"
         "\n"
         "参数以 / 或 - 开头，不区分大小写。需要值的参数取紧跟其后的一项为值，含空格的值请用引号括起。\n"
         "新指定的任务会取代正在执行的任务。\n"
         "\n"
         "退出代码：\n"
         "  0  已执行（/status：有任务正在执行）\n"
         "  1  无事可做（/status：没有任务；/cancel：没有可取消的任务）\n"
         "  2  命令行有误，或命令被拒绝\n"
         "  3  正在运行的程序没有回应\n"
         "\n"
         "示例：\n"
         "  Tovrek2010.exe /shutdown /at 23:00 /daily\n"
         "  Tovrek2010.exe /shutdown /at 18:00 /days 1-5\n"
         "  Tovrek2010.exe /restart /in 5\n"
         "  Tovrek2010.exe /remind \"该休息了\" /at 7:30 /tomorrow\n"
         "  Tovrek2010.exe /cancel\n";
}

std::string StatusLine(std::string_view actionCaption, std::string_view dueTime, int64_t secondsLeft) {
  std::string left;
  if (secondsLeft >= 60) {
    left = TimeLeftText(secondsLeft);
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "0分%02d秒", static_cast<int>(secondsLeft < 0 ? 0 : secondsLeft));
    left = text;
  }
  std::string line(actionCaption);
  line += ' ';
  line += dueTime;
  line += " 还有 ";
  line += left;
  return line;
}

}  // namespace tovrek::app
