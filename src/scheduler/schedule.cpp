#include "scheduler/schedule.h"

#include "scheduler/task_counts.h"
#include "system/calendar.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

constexpr int64_t kSecondMs = 1000;
constexpr int64_t kMinuteMs = 60 * kSecondMs;

int64_t SecondsOf(int64_t ms) { return system::FloorDiv(ms, kSecondMs); }

// The instant a time-of-day task is due: its time on today's local date, or tomorrow's.
std::optional<int64_t> ClockTimeDueMs(const TaskDefinition& task, int64_t nowUtcMs, const TimeZone& zone) {
  const std::optional<int32_t> ofDay = SecondsOfDay(task.targetTime);
  if (!ofDay) return std::nullopt;
  const system::LocalTime today = zone.ToLocal(SecondsOf(nowUtcMs));
  int64_t day = system::DaysFromCivil({today.year, today.month, today.day}) + (task.tomorrow ? 1 : 0);
  // A repeating task starts on the first of its days from the day chosen.
  for (int tried = 0; task.daily && tried < 7 && !HasDay(task.days, IsoWeekday(system::CivilFromDays(day))); ++tried)
    ++day;
  const system::CivilDate date = system::CivilFromDays(day);
  const system::LocalTime due{date.year, date.month, date.day, *ofDay / 3600, *ofDay / 60 % 60, *ofDay % 60};
  return zone.ToUtc(due) * kSecondMs;
}

KeptTask KeptFrom(const TaskDefinition& task, int64_t dueUtc) {
  return {.action = task.action,
          .argument = task.argument,
          .dueUtc = dueUtc,
          .clockTime = task.clockTime,
          .daily = task.daily,
          .timeOfDay = task.clockTime ? task.targetTime : std::string(),
          .days = task.daily ? task.days : kEveryDay};
}

}  // namespace

int64_t WakeInstantMs(int64_t dueUtcMs, int64_t nowUtcMs) {
  return dueUtcMs - kWakeAheadMs > nowUtcMs ? dueUtcMs - kWakeAheadMs : dueUtcMs;
}

ScheduleActions Schedule::Arm(const TaskDefinition& task, ArmOptions options, ScheduleClock now) {
  ScheduleActions actions;
  actions.replaced = running_;
  if (running_) actions.ended = EndOf(TaskEnding::Replaced);
  warningOn_ = options.warningOn;
  keepable_ = options.keepable;
  if (task.condition) {
    ArmCondition(task, options.processes, now, actions);
    if (actions.ended) actions.ended->detail = std::string(system::InfoOf(task.action).caption) + ' ' + When();
    return actions;
  }
  std::optional<int64_t> due;
  if (task.clockTime) due = ClockTimeDueMs(task, now.utcMs, zone_);
  ArmAt(task, due.value_or(now.utcMs + task.count * kSecondMs), now, actions);
  if (actions.ended) actions.ended->detail = std::string(system::InfoOf(task.action).caption) + ' ' + When();
  return actions;
}

ScheduleActions Schedule::Resume(const std::optional<KeptTask>& kept, bool warningOn, ScheduleClock now) {
  ScheduleActions actions;
  if (!kept) {
    actions.kept = KeptChange::Remove;  // none, or one that cannot be read: the rest of the file stays
    return actions;
  }
  warningOn_ = warningOn;
  keepable_ = true;  // it came back from the file whole
  const int64_t nowUtc = SecondsOf(now.utcMs);
  const StartDecision decision = DecideAtStart(*kept, nowUtc, zone_);
  const TaskDefinition task{.action = kept->action,
                            .argument = kept->argument,
                            .count = decision.seconds,
                            .clockTime = kept->clockTime,
                            .targetTime = kept->timeOfDay,
                            .daily = kept->daily,
                            .days = kept->days};
  switch (decision.kind) {
    case StartDecision::Kind::ArmAgain:
      ArmAt(task, decision.dueUtc * kSecondMs, now, actions);
      actions.kept = KeptChange::None;  // the file has it as it is
      actions.resumedText = "已恢复任务：" + std::string(system::InfoOf(task.action).caption) + ' ' + When();
      return actions;
    case StartDecision::Kind::MissedNextDay:
      ArmAt(task, decision.dueUtc * kSecondMs, now, actions);
      break;
    case StartDecision::Kind::MissedDropped:
      task_ = task;
      actions.kept = KeptChange::Remove;
      break;
  }
  actions.missedText = MissedText(decision.missedDueUtc);
  actions.ended = {.ending = TaskEnding::MissedNotRunning, .task = task, .dueUtcMs = decision.missedDueUtc * kSecondMs};
  return actions;
}

ScheduleActions Schedule::Cancel() {
  ScheduleActions actions;
  carriedOut_ = false;
  if (running_) {
    actions.ended = EndOf(TaskEnding::Cancelled);
    Stop(actions);
  }
  return actions;
}

ScheduleActions Schedule::Tick(ScheduleClock now) {
  ScheduleActions actions;
  if (!running_) return actions;
  const uint64_t dueBefore = countdown_.DueMs();
  const Countdown::Tick tick = countdown_.OnTick(now.tick);
  actions.openWarning = tick.openWarning;
  actions.aimInMs = tick.aimInMs;
  if (tick.missed) {
    // A daily task woken past its instant: not carried out late; the next day's instant, from now.
    actions.missedText = MissedText(SecondsOf(dueUtcMs_));
    actions.ended = EndOf(TaskEnding::MissedWokenLate);
    MoveToNextDay(NextDailyInstant(task_.targetTime, SecondsOf(now.utcMs), zone_, task_.days), now, actions);
    return actions;
  }
  if (tick.dispatch) {
    actions.carryOut = task_;
    actions.ended = EndOf(TaskEnding::CarriedOut);
    if (task_.daily) {
      MoveToNextDay(NextDay(SecondsOf(dueUtcMs_), now), now, actions);
    } else {
      Stop(actions);
    }
    carriedOut_ = true;
    return actions;
  }
  // Woken past the instant, a power action is given more time: the instant moves with it.
  if (countdown_.DueMs() != dueBefore)
    dueUtcMs_ = now.utcMs + static_cast<int64_t>(countdown_.DueMs() - now.tick.monotonicMs);
  actions.changed = tick.secondsLeft.has_value();
  return actions;
}

ScheduleActions Schedule::Postpone(int64_t minutes, ScheduleClock now) {
  ScheduleActions actions;
  // A task waiting for its condition has no instant to move.
  if (!running_ || watch_ || minutes <= 0) return actions;
  // From the instant as it stands (a wake-up's extra seconds included); the task itself, a repeating one's time of
  // day included, stays as it was. A condition that held is done with: its warning's instant moves on as a
  // delay's would.
  TaskEnd postponed = EndOf(TaskEnding::Postponed);
  TaskDefinition later = task_;
  later.condition.reset();
  ArmAt(later, dueUtcMs_ + minutes * kMinuteMs, now, actions);
  postponed.postponedToUtcMs = dueUtcMs_;
  actions.ended = postponed;
  actions.closeWarning = true;
  return actions;
}

ScheduleActions Schedule::RemindAgain(int64_t minutes, ScheduleClock now) {
  ScheduleActions actions;
  if (!carriedOut_ || task_.action != system::TaskAction::ShowReminder || minutes <= 0) return actions;
  // A one-off reminder has ended and a repeating one waits for its next instant; either runs once more. One that
  // waited for a condition runs once more after the minutes, as a delay's would.
  TaskDefinition again = task_;
  again.condition.reset();
  ArmAt(again, now.utcMs + minutes * kMinuteMs, now, actions);
  return actions;
}

std::string Schedule::DueTime() const {
  const system::LocalTime due = zone_.ToLocal(SecondsOf(dueUtcMs_));
  return TimeText(due.hour, due.minute, due.second);
}

std::string Schedule::NextInstantText() const {
  const system::LocalTime due = zone_.ToLocal(SecondsOf(dueUtcMs_));
  return std::string(WeekdayName(IsoWeekday({due.year, due.month, due.day}))) + ' ' + DueTime();
}

std::optional<int64_t> Schedule::SecondsLeft(TickTime now) const {
  if (!running_ || watch_) return std::nullopt;
  return countdown_.SecondsLeftAt(now);
}

void Schedule::ArmAt(const TaskDefinition& task, int64_t dueUtcMs, ScheduleClock now, ScheduleActions& actions) {
  task_ = task;
  running_ = true;
  carriedOut_ = false;
  watch_.reset();
  dueUtcMs_ = dueUtcMs;
  const int64_t leftMs = dueUtcMs - now.utcMs;
  task_.count = leftMs > 0 ? (leftMs + kSecondMs - 1) / kSecondMs : 0;
  countdown_.Arm(now.tick, leftMs, system::IsPowerAction(task.action), warningOn_, task.daily);
  // Due within the timer's first second: the tick is aimed at the instant instead.
  if (leftMs < Countdown::kAimWindowMs) actions.aimInMs = leftMs > 0 ? leftMs : 0;
  const KeptTask kept = KeptFrom(task_, SecondsOf(dueUtcMs));
  const int64_t nowUtc = SecondsOf(now.utcMs);
  kept_ = keepable_ && CanKeep(kept, nowUtc);
  if (kept_) {
    actions.kept = KeptChange::Write;
    actions.keptValues = KeptTaskValues(kept, nowUtc);
  } else {
    actions.kept = KeptChange::Remove;  // it runs, but is not kept: nor is a task it replaced
  }
  actions.changed = true;
}

void Schedule::Stop(ScheduleActions& actions) {
  running_ = false;
  watch_.reset();
  countdown_.Cancel();
  actions.kept = KeptChange::Remove;
  actions.changed = true;
}

std::optional<int64_t> Schedule::NextDay(int64_t afterUtc, ScheduleClock now) const {
  std::optional<int64_t> next = NextDailyInstant(task_.targetTime, afterUtc, zone_, task_.days);
  if (next && *next * kSecondMs <= now.utcMs)
    next = NextDailyInstant(task_.targetTime, SecondsOf(now.utcMs), zone_, task_.days);
  return next;
}

void Schedule::MoveToNextDay(std::optional<int64_t> next, ScheduleClock now, ScheduleActions& actions) {
  if (!next) {
    Stop(actions);
    return;
  }
  ArmAt(task_, *next * kSecondMs, now, actions);
}

std::string Schedule::MissedText(int64_t dueUtc) const {
  return MissedTaskText(zone_.ToLocal(dueUtc), system::InfoOf(task_.action).caption);
}

}  // namespace tovrek::scheduler
