#include "app/command_line.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/command_conditions.h"
#include "app/command_switches.h"
#include "system/task_actions.h"
#include "win/ascii_text.h"
#include "win/utf16.h"

namespace tovrek::app {
namespace {

using system::TaskAction;
using namespace command_switches;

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

// "H:MM", "HH:MM", "H:MM:SS" or "HH:MM:SS" within the day.
// A whole number from 1 to `most` in ASCII digits, or nothing.
std::optional<int> CountIn(std::string_view value, int most) {
  const int count =
      !value.empty() && value.size() <= std::to_string(most).size() ? win::DigitsAt(value, 0, value.size()) : -1;
  return count >= 1 && count <= most ? std::optional(count) : std::nullopt;
}

std::optional<ClockTime> ParseClockTime(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon != 1 && colon != 2) return std::nullopt;
  const int hour = win::DigitsAt(text, 0, colon);
  const std::string_view rest = text.substr(colon);  // ":MM" or ":MM:SS"
  if (rest.size() != 3 && !(rest.size() == 6 && rest[3] == ':')) return std::nullopt;
  const int minute = win::DigitsAt(rest, 1, 2);
  const int second = rest.size() == 6 ? win::DigitsAt(rest, 4, 2) : 0;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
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

namespace {

// The action switches as a list for a message: "/shutdown、/restart、… 或 /lock".
std::string ActionSwitchList() {
  std::vector<std::string_view> names;
  for (const Switch& known : kSwitches)
    if (known.role == Role::Action) names.push_back(known.name);
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " 或 " : "、";
    list += "/";
    list += names[i];
  }
  return list;
}

// The line read switch by switch: what each asks for, the first fault along the line, and each switch as written
// for the faults of the line as a whole.
class LineReader {
 public:
  // `written` names the switch `known` with its value (empty for a switch that takes none).
  void Take(const Switch& known, std::size_t index, const std::string& written, std::string_view value);
  void Fail(std::string message) {
    if (!fault_) fault_ = std::move(message);
  }
  void AskForHelp() { help_ = true; }
  // The command, or the line's fault: the first along the line, else the first of the line as a whole.
  ParsedCommandLine Result();

 private:
  std::optional<std::string> WholeLineFault();
  void TakeCondition(const Switch& known, const std::string& written, std::string_view value);
  bool HasTime() const { return !std::holds_alternative<std::monostate>(command_.time) || command_.condition; }

  Command command_;
  bool help_ = false;
  std::optional<std::string> fault_;
  std::string actionSwitch_, timeSwitch_, tomorrowSwitch_, dailySwitch_, daysSwitch_, statusSwitch_, syncTimeSwitch_,
      historySwitch_;
  std::string postponeSwitch_;
  bool utf8Switch_ = false;
  std::string forSwitch_;
  int forMinutes_ = scheduler::kDefaultQuietMinutes;
  scheduler::Weekdays days_ = scheduler::kEveryDay;
  std::size_t switches_ = 0;
  std::array<bool, kSwitches.size()> seen_{};
};

void LineReader::Take(const Switch& known, std::size_t index, const std::string& written, std::string_view value) {
  if (seen_[index]) {
    Fail("参数 " + written + " 重复");
    return;
  }
  seen_[index] = true;
  ++switches_;
  switch (known.role) {
    case Role::Action:
      if (command_.action) {
        Fail("只能指定一个任务：" + written);
      } else if (!known.missing.empty() && IsBlank(value)) {
        Fail("参数 " + written + " " + std::string(known.missing));
      } else {
        command_.action = known.action;
        command_.argument = value;
        actionSwitch_ = written;
      }
      break;
    case Role::At:
    case Role::In:
      if (HasTime()) {
        Fail("只能指定一个时间：" + written);
      } else if (known.role == Role::In) {
        if (value.empty()) {
          Fail("参数 " + written + " " + std::string(known.missing));
        } else {
          command_.time = Delay{std::string(value)};
          timeSwitch_ = written;
        }
      } else if (const std::optional<ClockTime> at = ParseClockTime(value)) {
        command_.time = *at;
        timeSwitch_ = written;
      } else {
        Fail("参数 " + written + " 的时间格式应为 HH:MM 或 HH:MM:SS：" + Shown(value));
      }
      break;
    case Role::Tomorrow:
      tomorrowSwitch_ = written;
      break;
    case Role::Daily:
      dailySwitch_ = written;
      break;
    case Role::Days: {
      const auto parsed = scheduler::ParseWeekdays(value);
      if (const auto* reason = std::get_if<std::string>(&parsed)) {
        Fail("参数 " + written + " 有误：" + *reason);
      } else {
        days_ = std::get<scheduler::Weekdays>(parsed);
        daysSwitch_ = written;
      }
      break;
    }
    case Role::Cancel:
      command_.cancel = true;
      break;
    case Role::Status:
      command_.status = true;
      statusSwitch_ = written;
      break;
    case Role::Hide:
      command_.hide = true;
      break;
    case Role::Utf8:
      command_.utf8 = true;
      utf8Switch_ = true;
      break;
    case Role::Help:
      break;
    case Role::SyncTime:
      command_.syncTime = true;
      syncTimeSwitch_ = written;
      break;
    case Role::Postpone:
      postponeSwitch_ = written;
      command_.postponeMinutes = CountIn(value, kMaxPostponeMinutes);
      if (!command_.postponeMinutes)
        Fail("参数 " + written + " 的分钟数应为 1 到 " + std::to_string(kMaxPostponeMinutes) + " 的整数：" +
             Shown(value));
      break;
    case Role::History:
      historySwitch_ = written;
      command_.history = CountIn(value, kMaxHistoryLines).value_or(0);
      if (!command_.history)
        Fail("参数 " + written + " 的行数应为 1 到 " + std::to_string(kMaxHistoryLines) + " 之间的整数：" +
             Shown(value));
      break;
    case Role::Idle:
    case Role::AfterExit:
    case Role::NetIdle:
    case Role::CpuIdle:
    case Role::For:
      TakeCondition(known, written, value);
      break;
  }
}

void LineReader::TakeCondition(const Switch& known, const std::string& written, std::string_view value) {
  if (known.role == Role::For) {
    const auto minutes = ForMinutes(written, value);
    if (const auto* fault = std::get_if<std::string>(&minutes)) return Fail(*fault);
    forMinutes_ = std::get<int>(minutes);
    forSwitch_ = written;
    return;
  }
  if (HasTime()) return Fail("只能指定一个时间：" + written);
  auto condition = ConditionOfSwitch(known.role, written, value);
  if (auto* fault = std::get_if<std::string>(&condition)) return Fail(std::move(*fault));
  command_.condition = std::get<scheduler::Condition>(condition);
  timeSwitch_ = written;
}

// The rules of the line as a whole; the day and the repeat go into the command's time of day.
std::optional<std::string> LineReader::WholeLineFault() {
  if (command_.syncTime && switches_ > 1) return syncTimeSwitch_ + " 只能单独使用";
  if (!historySwitch_.empty() && switches_ > (utf8Switch_ ? 2u : 1u)) return historySwitch_ + " 只能与 /utf8 一起使用";
  const bool hasTime = HasTime();
  if (command_.status && (command_.action || hasTime || !tomorrowSwitch_.empty() || !dailySwitch_.empty() ||
                          !daysSwitch_.empty() || command_.cancel)) {
    return statusSwitch_ + " 不能与任务、时间或 /cancel 一起使用";
  }
  if (command_.postponeMinutes && (command_.action || hasTime || !tomorrowSwitch_.empty() || !dailySwitch_.empty() ||
                                   !daysSwitch_.empty() || command_.cancel || command_.status)) {
    return postponeSwitch_ + " 不能与任务、时间、/cancel 或 /status 一起使用";
  }
  if (!forSwitch_.empty()) {
    const bool quiet = command_.condition && (command_.condition->kind == scheduler::ConditionKind::NetIdle ||
                                              command_.condition->kind == scheduler::ConditionKind::CpuIdle);
    if (!quiet) return forSwitch_ + " 需要与 /netidle 或 /cpuidle 一起使用";
    command_.condition->minutes = forMinutes_;
  }
  ClockTime* at = std::get_if<ClockTime>(&command_.time);
  if (!tomorrowSwitch_.empty()) {
    if (!at) return tomorrowSwitch_ + " 需要与 /at 一起使用";
    at->tomorrow = true;
  }
  if (!dailySwitch_.empty()) {
    if (!at) return dailySwitch_ + " 需要与 /at 一起使用";
    at->daily = true;
  }
  if (!daysSwitch_.empty()) {
    if (!dailySwitch_.empty()) return dailySwitch_ + " 与 " + daysSwitch_ + " 不能一起使用";
    if (!at) return daysSwitch_ + " 需要与 /at 一起使用";
    at->daily = true;
    at->days = days_;
  }
  if (command_.action && !hasTime) return "任务 " + actionSwitch_ + " 需要一个时间（/at 或 /in）";
  if (hasTime && !command_.action) return "时间 " + timeSwitch_ + " 需要一个任务（" + ActionSwitchList() + "）";
  return std::nullopt;
}

ParsedCommandLine LineReader::Result() {
  if (help_) return Command{.help = true};
  if (fault_) return CommandLineError{*fault_};
  if (std::optional<std::string> fault = WholeLineFault()) return CommandLineError{std::move(*fault)};
  return command_;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
  if (arguments.empty()) return NoCommand{};
  if (std::optional<std::string> fault = LineFault(arguments)) return CommandLineError{std::move(*fault)};
  LineReader reader;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& written = arguments[i];
    const std::optional<size_t> found = FindSwitch(written);
    if (!found) {
      reader.Fail(IsSwitchLike(written) ? "未知的参数：" + written
                                        : "多余的参数：" + Shown(written) + "（含空格的内容请用引号括起）");
      continue;
    }
    const Switch& known = kSwitches[*found];
    std::string_view value;
    if (known.role == Role::History) {
      // A value of its own only when one follows that is no switch: "/history 50", "/history /utf8".
      value = i + 1 < arguments.size() && !IsSwitchLike(arguments[i + 1]) ? std::string_view(arguments[++i])
                                                                          : kDefaultHistoryLinesText;
    } else if (!known.missing.empty()) {
      if (i + 1 == arguments.size()) {
        reader.Fail("参数 " + written + " " + std::string(known.missing));
        continue;
      }
      value = arguments[++i];
    } else if ((known.role == Role::NetIdle || known.role == Role::CpuIdle) && i + 1 < arguments.size() &&
               !FindSwitch(arguments[i + 1])) {
      value = arguments[++i];  // its limit, which may be left out
    }
    if (known.role == Role::Help) {
      reader.AskForHelp();
    } else {
      reader.Take(known, *found, written, value);
    }
  }
  return reader.Result();
}

bool AsksForUtf8(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    const std::optional<size_t> found = FindSwitch(argument);
    if (found && kSwitches[*found].role == Role::Utf8) return true;
  }
  return false;
}

}  // namespace tovrek::app
