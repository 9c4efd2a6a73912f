#pragma once
// The one scheduled task and every rule about it, without a window: what runs and until which instant, whether
// it comes back every day, and what the settings file keeps of it. It takes events (a task armed, a timer tick,
// a cancel, the program started with a kept task) and returns what to do; the Windows layer carries that out
// (the timers, the warning, the action itself, the file) and draws every view of the task from the state held
// here.
//
// A task is due at an instant of the wall clock, to the millisecond: a time-of-day task when the clock reaches
// its chosen time (hh:mm:ss.000) on the day chosen, a delay task exactly its seconds after it was armed. The
// countdown towards it runs on the tick counters (see Countdown), so that a busy message loop or a sleep does
// not make it late.
//
// The [Task] section is changed in one write at each event that changes it: written when a task is armed (or a
// daily one moves to its next instant, carried out or missed), removed when a task ends, is cancelled or is
// dropped at start. A daily task's next instant is written before it is carried out: a shutdown or a restart
// ends the program, and the next start must find the next instant rather than a missed one.
//
// Postponed, a task's instant moves on from where it stood by the minutes asked, this time only: the kept
// section gets the new instant in one write (a restart resumes there), the warning closes and opens again 30 s
// before the new instant, and a repeating task's following instant is the first of its regular ones after the
// postponed run. A postponement past that regular instant swallows it: the postponed run takes its place.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scheduler/civil_time.h"
#include "scheduler/conditions.h"
#include "scheduler/countdown.h"
#include "scheduler/kept_condition.h"
#include "scheduler/kept_task.h"
#include "scheduler/task_definition.h"
#include "scheduler/task_history.h"

namespace tovrek::scheduler {

// One reading of both clocks, taken together.
struct ScheduleClock {
  int64_t utcMs = 0;  // the wall clock: ms since 1970-01-01 00:00:00 UTC
  TickTime tick;      // the tick counters
};

// What an event asks of the [Task] section.
enum class KeptChange { None, Write, Remove };

struct ScheduleActions {
  KeptChange kept = KeptChange::None;
  KeptValues keptValues;           // with Write: the whole section, written in one write
  bool openWarning = false;        // show the 30-second warning now
  std::optional<int64_t> aimInMs;  // tick once more after this many ms: the task is due then
  // Carry this task out now (a power action closes the lock window first). The schedule has moved on already:
  // to the next day's instant for a daily task, to no task for any other.
  std::optional<TaskDefinition> carryOut;
  // A task whose instant passed without it being carried out: what to tell the user (MissedTaskText).
  std::optional<std::string> missedText;
  // Resume: a kept task taken up again, for the user to see once: "已恢复任务：关闭计算机 23:00:00".
  std::optional<std::string> resumedText;
  bool replaced = false;  // Arm: a running task was replaced
  // A task that ended, or an instant of it that passed, for the task history (history_file.h): carried out (the
  // Windows layer makes it Failed when the action could not be), cancelled (the Windows layer knows where),
  // replaced, missed at start or on waking, or postponed (TaskEnding::Postponed, the new instant in
  // `postponedToUtcMs`).
  std::optional<TaskEnd> ended;
  bool changed = false;  // what the views show changed: armed, ended, or a new second to show
  // Postpone: the warning that may be open goes; it opens again before the new instant.
  bool closeWarning = false;
};

struct ArmOptions {
  bool warningOn = false;  // the warning setting is on
  bool keepable = true;    // the argument reads back whole from the settings file's code page
  // A task waiting for a program's end: its processes, taken at arming.
  std::vector<uint32_t> processes;
};

// A task may wake a sleeping machine (a setting): the wake timer is set this long before its instant ...
inline constexpr int64_t kWakeAheadMs = 60'000;
// ... that is for this instant, or for the task's own instant when less than that is left at `nowUtcMs`.
int64_t WakeInstantMs(int64_t dueUtcMs, int64_t nowUtcMs);

class Schedule {
 public:
  explicit Schedule(const TimeZone& zone) : zone_(zone) {}

  // A task defined by the task panel or a command, armed at `now`. It replaces a task that runs.
  ScheduleActions Arm(const TaskDefinition& task, ArmOptions options, ScheduleClock now);
  // At start: the task the settings file keeps, as ReadKeptTask gives it (nullopt: none, or one that could not
  // be read, whose section is removed). A task still ahead is armed for its own instant; one whose instant
  // passed is never carried out late (see DecideAtStart).
  ScheduleActions Resume(const std::optional<KeptTask>& kept, bool warningOn, ScheduleClock now);
  // Cancels the running task; nothing to do when none runs.
  ScheduleActions Cancel();
  // A timer tick (the one-second timer's, or the one aimed at the due instant).
  ScheduleActions Tick(ScheduleClock now);
  // Moves the running task's instant `minutes` on (see Postpone rules above); nothing when none runs or it waits
  // for its condition still.
  ScheduleActions Postpone(int64_t minutes, ScheduleClock now);
  // The reminder just shown once more, `minutes` from now: a one-off reminder runs again, a repeating one gets a
  // run of its own before its next instant, which stays. Nothing unless the last thing the schedule did was carry
  // a reminder out (no task armed or cancelled since).
  ScheduleActions RemindAgain(int64_t minutes, ScheduleClock now);

  // A task armed on a condition (its definition's `condition`) waits for it: the rule takes readings of the
  // system, or the ends of the program's processes. When the condition holds the task runs as a due task does:
  // a power action with the warning setting on opens the warning and is due 30 s later ("取消任务" cancels),
  // anything else is carried out at once. Kept in [Task] with the mode kModeCondition.
  ScheduleActions Reading(const ConditionReading& reading, ScheduleClock now);
  ScheduleActions ProcessEnded(uint32_t processId, ScheduleClock now);
  // At start, with a condition task the settings file keeps, and the processes of its program running now (for a
  // program's end). It waits afresh; a program none of whose processes runs any more is not waited for: its
  // task is missed, not carried out late.
  ScheduleActions ResumeCondition(const KeptConditionTask& kept, bool warningOn, std::span<const uint32_t> processes,
                                  ScheduleClock now);
  // Whether the running task waits for its condition still (not yet held).
  bool Awaiting() const { return watch_.has_value(); }
  // Whether that condition wants readings (all but a program's end), and when the next is due.
  bool AwaitsReadings() const { return watch_ && watch_->NeedsReadings(); }
  std::optional<uint32_t> NextReadingMs() const { return watch_ ? watch_->NextReadingMs() : std::nullopt; }
  // The length of a minute of "无人操作" (60 s; a test's short real wait takes a shorter one).
  void SetIdleMinuteMs(uint32_t ms) { idleMinuteMs_ = ms; }

  bool Running() const { return running_; }
  // True when the running task is kept in the settings file, to be taken up again at the next start.
  bool Kept() const { return running_ && kept_; }
  // True when the last task to end was carried out rather than cancelled or missed.
  bool CarriedOut() const { return carriedOut_; }
  // The running task, or the one that ran last.
  const TaskDefinition& Task() const { return task_; }
  // The instant the running task is due (ms since 1970, UTC).
  int64_t DueUtcMs() const { return dueUtcMs_; }
  // The local time of day it is due, "hh:mm:ss".
  std::string DueTime() const;
  // Its weekday and time of day, "周一 18:00:00": how a repeating task names its next instant.
  std::string NextInstantText() const;
  // When it is due as the views say it: NextInstantText for a repeating task, DueTime for any other; what a
  // task waiting for its condition waits for ("等待：无人操作 12/30 分钟").
  std::string When() const {
    if (watch_) return watch_->State().text;
    return task_.daily ? NextInstantText() : DueTime();
  }
  // The seconds left at `now`, rounded to the nearest; nothing when no task runs or it waits for a condition.
  std::optional<int64_t> SecondsLeft(TickTime now) const;

 private:
  void ArmAt(const TaskDefinition& task, int64_t dueUtcMs, ScheduleClock now, ScheduleActions& actions);
  void Stop(ScheduleActions& actions);
  // A daily task's next instant after `afterUtc` (seconds), or after now when that one has passed too.
  std::optional<int64_t> NextDay(int64_t afterUtc, ScheduleClock now) const;
  void MoveToNextDay(std::optional<int64_t> next, ScheduleClock now, ScheduleActions& actions);
  std::string MissedText(int64_t dueUtc) const;
  TaskEnd EndOf(TaskEnding ending) const { return {.ending = ending, .task = task_, .dueUtcMs = dueUtcMs_}; }
  void ArmCondition(const TaskDefinition& task, std::span<const uint32_t> processes, ScheduleClock now,
                    ScheduleActions& actions);
  void Watched(const ConditionState& state, ScheduleClock now, ScheduleActions& actions);

  const TimeZone& zone_;
  Countdown countdown_;
  TaskDefinition task_;
  bool running_ = false;
  bool carriedOut_ = false;
  bool warningOn_ = false;
  bool keepable_ = true;
  bool kept_ = false;
  int64_t dueUtcMs_ = 0;
  std::optional<ConditionWatch> watch_;  // the condition awaited, until it holds
  std::string watchText_;                // what the views show of it
  uint32_t idleMinuteMs_ = 60'000;
};

}  // namespace tovrek::scheduler
