#include "scheduler/kept_task.h"

#include <algorithm>
#include <limits>

#include "win/ascii_text.h"
#include "win/utf16.h"
#include "scheduler/task_counts.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

// A week and a day, and one day more for a zone whose clocks skip a whole date.
constexpr int kDaysToTry = 9;

bool IsForbiddenUnit(char16_t unit) {
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029;
}

bool IsKeepableArgument(std::string_view argument) {
  if (argument.size() > kMaxArgumentBytes) return false;
  const std::optional<std::u16string> units = win::Utf8ToUtf16(argument);
  return units && std::none_of(units->begin(), units->end(), IsForbiddenUnit);
}

// The value of an "Action" key: one digit naming an entry of the action list.
std::optional<TaskAction> ParseAction(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
  return system::TaskActionAt(text[0] - '0');
}

std::optional<bool> ParseFlag(std::string_view text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

std::optional<bool> ParseClockMode(std::string_view text) {
  if (text == kModeClock) return true;
  if (text == kModeDelay) return false;
  return std::nullopt;
}

}  // namespace

bool CanKeep(const KeptTask& task, int64_t nowUtc) {
  if (!system::TaskActionAt(system::ListIndexOf(task.action))) return false;
  if (!IsKeepableArgument(task.argument)) return false;
  if ((task.action == TaskAction::RunProgram || task.action == TaskAction::OpenAddress) && task.argument.empty())
    return false;
  const int64_t latest = nowUtc > std::numeric_limits<int64_t>::max() - kLongestDueAhead
                             ? std::numeric_limits<int64_t>::max()
                             : nowUtc + kLongestDueAhead;
  if (task.dueUtc < kEarliestDueUtc || task.dueUtc > latest) return false;
  if (!IsValidWeekdays(task.days) || (!task.daily && task.days != kEveryDay)) return false;
  if (task.clockTime) return SecondsOfDay(task.timeOfDay).has_value();
  return task.timeOfDay.empty() && !task.daily;
}

KeptValues KeptTaskValues(const KeptTask& task, int64_t nowUtc) {
  if (!CanKeep(task, nowUtc)) return {};
  KeptValues values{
      {kept_key::kAction, std::to_string(system::ListIndexOf(task.action))},
      {kept_key::kArgument, '"' + task.argument + '"'},
      {kept_key::kDue, UtcText(task.dueUtc)},
      {kept_key::kMode, std::string(task.clockTime ? kModeClock : kModeDelay)},
      {kept_key::kDaily, task.daily ? "1" : "0"},
      {kept_key::kTime, task.timeOfDay},
  };
  if (task.daily) values.push_back({kept_key::kDays, WeekdaysText(task.days)});
  return values;
}

std::optional<KeptTask> ReadKeptTask(const std::function<std::optional<std::string>(std::string_view key)>& value,
                                     int64_t nowUtc) {
  const std::optional<std::string> mode = value(kept_key::kMode);
  const std::optional<std::string> action = value(kept_key::kAction);
  const std::optional<std::string> argument = value(kept_key::kArgument);
  const std::optional<std::string> due = value(kept_key::kDue);
  const std::optional<std::string> daily = value(kept_key::kDaily);
  const std::optional<std::string> time = value(kept_key::kTime);
  if (!mode || !action || !argument || !due || !daily || !time) return std::nullopt;

  const std::optional<bool> clockTime = ParseClockMode(*mode);
  const std::optional<TaskAction> taskAction = ParseAction(*action);
  const std::optional<int64_t> dueUtc = ParseUtcText(*due);
  const std::optional<bool> isDaily = ParseFlag(*daily);
  if (!clockTime || !taskAction || !dueUtc || !isDaily) return std::nullopt;

  KeptTask task{*taskAction, *argument, *dueUtc, *clockTime, *isDaily, *time};
  if (const std::optional<std::string> days = value(kept_key::kDays)) {
    const auto parsed = ParseWeekdays(*days);
    if (!task.daily || !std::holds_alternative<Weekdays>(parsed)) return std::nullopt;
    task.days = std::get<Weekdays>(parsed);
  }
  if (!CanKeep(task, nowUtc)) return std::nullopt;
  return task;
}

std::optional<int64_t> NextDailyInstant(std::string_view timeOfDay, int64_t afterUtc, const TimeZone& zone,
                                        Weekdays days) {
  const std::optional<int32_t> ofDay = SecondsOfDay(timeOfDay);
  if (!ofDay) return std::nullopt;
  const system::LocalTime after = zone.ToLocal(afterUtc);
  const int64_t firstDay = system::DaysFromCivil({after.year, after.month, after.day});
  for (int64_t day = firstDay; day < firstDay + kDaysToTry; ++day) {
    const system::CivilDate date = system::CivilFromDays(day);
    if (!HasDay(days, IsoWeekday(date))) continue;
    const int64_t instant = zone.ToUtc({date.year, date.month, date.day, *ofDay / 3600, *ofDay / 60 % 60, *ofDay % 60});
    if (instant > afterUtc) return instant;
  }
  return std::nullopt;
}

StartDecision DecideAtStart(const KeptTask& kept, int64_t nowUtc, const TimeZone& zone) {
  using Kind = StartDecision::Kind;
  if (kept.dueUtc > nowUtc) return {Kind::ArmAgain, kept.dueUtc, kept.dueUtc - nowUtc, 0};
  if (kept.daily && kept.clockTime) {
    if (const std::optional<int64_t> next = NextDailyInstant(kept.timeOfDay, nowUtc, zone, kept.days))
      return {Kind::MissedNextDay, *next, *next - nowUtc, kept.dueUtc};
  }
  return {Kind::MissedDropped, 0, 0, kept.dueUtc};
}

std::string MissedTaskText(const system::LocalTime& due, std::string_view actionCaption) {
  std::string text = "已错过 ";
  win::AppendZeroPadded(text, due.year, 4);
  text += '/';
  win::AppendZeroPadded(text, due.month, 2);
  text += '/';
  win::AppendZeroPadded(text, due.day, 2);
  text += ' ';
  text += TimeText(due.hour, due.minute, due.second);
  text += " 的任务：";
  text += actionCaption;
  return text;
}

}  // namespace tovrek::scheduler
