#include "app/command_line.h"

#include <array>
#include <cstdio>
#include <utility>

#include "app/tray_tip.h"
#include "system/task_actions.h"
#include "win/utf16.h"

namespace tovrek::app {
namespace {

using system::TaskAction;

enum class Role { Action, At, In, Tomorrow, Daily, Days, Cancel, Status, Hide, Utf8, Help, SyncTime };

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

constexpr std::array<Switch, 22> kSwitches{{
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
    {"cancel", Role::Cancel, std::nullopt, "", Group::Other, "/cancel", "取消正在执行的任务；可与新任务一起使用"},
    {"status", Role::Status, std::nullopt, "", Group::Other, "/status",
     "报告正在执行的任务和剩余时间；不能与任务、时间或 /cancel 一起使用"},
    {"hide", Role::Hide, std::nullopt, "", Group::Other, "/hide", "程序留在通知区域，不显示主窗口"},
    {"utf8", Role::Utf8, std::nullopt, "", Group::Other, "/utf8",
     "输出到管道或文件时用 UTF-8（否则用控制台的代码页，如 936）"},
    {"synctime", Role::SyncTime, std::nullopt, "", Group::Other, "/synctime",
     "不打开窗口，从时间服务器校正系统时间（单独使用；退出代码 0 已校正或无需校正，2 没有可用的回答，3 系统拒绝修改时间）"},
    {"?", Role::Help, std::nullopt, "", Group::Other, "/? 或 /help", "显示本说明"},
    {"help", Role::Help, std::nullopt, "", Group::Other, "", ""},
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

bool IsRefusedControl(char32_t character) {
  return (character < 0x20 && character != U'\t' && character != U'\n' && character != U'\r') || character == 0x7F;
}

std::optional<std::string> LineFault(std::span<const std::string> arguments) {
  if (arguments.size() > kMaxArguments) {
    return "参数过多：共 " + std::to_string(arguments.size()) + " 项，至多 " + std::to_string(kMaxArguments) + " 项";
  }
  size_t units = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Named by the switch whose value it is, else by its place on the line.
    const std::optional<size_t> before = i > 0 ? FindSwitch(arguments[i - 1]) : std::nullopt;
    const std::string named = before && !kSwitches[*before].missing.empty() ? "参数 " + arguments[i - 1] + " 的值"
                                                                            : "第 " + std::to_string(i + 1) + " 项参数";
    const std::optional<std::u16string> text = win::Utf8ToUtf16(arguments[i]);
    if (!text) return named + "不是有效的文字";
    for (const char16_t unit : *text) {
      if (!IsRefusedControl(unit)) continue;
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unit));
      return named + "含有控制字符 " + code;
    }
    units += text->size() + 1;
  }
  if (units > kMaxLineUnits) {
    return "命令行过长：共 " + std::to_string(units) + " 个字符，至多 " + std::to_string(kMaxLineUnits) + " 个";
  }
  return std::nullopt;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
  if (arguments.empty()) return NoCommand{};
  if (std::optional<std::string> fault = LineFault(arguments)) return CommandLineError{std::move(*fault)};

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
      case Role::Utf8:
        command.utf8 = true;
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

bool AsksForUtf8(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    const std::optional<size_t> found = FindSwitch(argument);
    if (found && kSwitches[*found].role == Role::Utf8) return true;
  }
  return false;
}

std::string_view UsageText() {
  static const std::string text = [] {
    std::string usage = "用法：Tovrek2010.exe [任务 时间] [/cancel] [/status] [/hide] [/utf8] [/?]\n";
    constexpr std::pair<Group, std::string_view> kHeadings[] = {
        {Group::Task, "任务（至多一个，须与一个时间一起给出）："},
        {Group::Time, "时间（至多一个，须与一个任务一起给出）："},
        {Group::Other, "其他："},
    };
    for (const auto& [group, heading] : kHeadings) {
      usage += "\n";
      usage += heading;
      usage += "\n";
      for (const Switch& known : kSwitches) {
        if (known.group != group || known.shown.empty()) continue;
        std::string line = "  " + std::string(known.shown);
        // The meanings line up in one column (the shown forms are counted in characters, not bytes).
        size_t width = 0;
        for (const char c : known.shown) {
          const auto byte = static_cast<unsigned char>(c);
          if ((byte & 0xC0) != 0x80) width += byte >= 0xE0 ? 2 : 1;  // a Chinese character takes two columns
        }
        line.append(width < 19 ? 19 - width : 1, ' ');
        usage += line + std::string(known.meaning) + "\n";
      }
    }
    usage +=
        "\n"
        "参数以 / 或 - 开头，不区分大小写。需要值的参数取紧跟其后的一项为值，含空格的值请用引号括起。\n"
        "新指定的任务会取代正在执行的任务。程序未运行时，本次启动会另行启动程序，把命令交给它，\n"
        "输出它的回答后结束。\n"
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
        "  Tovrek2010.exe /status /utf8\n"
        "  Tovrek2010.exe /cancel\n";
    return usage;
  }();
  return text;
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

std::string ReplacedLine(std::string_view statusLine, std::string_view oldCaption, std::string_view oldDueTime) {
  std::string line(statusLine);
  line += "（已取代原任务：";
  line += oldCaption;
  line += ' ';
  line += oldDueTime;
  line += "）";
  return line;
}

}  // namespace tovrek::app
