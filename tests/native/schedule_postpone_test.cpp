// Postponing the running task, and a reminder shown once more: the instant that moves, the kept section, the
// warning, and a repeating task's next instant afterwards, also over a restart.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixed_zones.h"
#include "schedule_clocks.h"
#include "scheduler/civil_time.h"
#include "scheduler/schedule.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

// The placeholder makes an absent key visible in a failure and keeps it apart from a key that is
// present with an empty value.
std::string ValueOf(const KeptValues& values, std::string_view key) {
  for (const auto& [k, v] : values)
    if (k == key) return v;
  return "(none)";
}

// The section as the file's reader gives it back: the argument's quotes taken off.
std::optional<KeptTask> ReadBack(const KeptValues& values, int64_t nowUtc) {
  // ReadKeptTask asks for values by key through this function, and an absent key must come back as
  // nullopt rather than as empty text. The time is in seconds, so callers divide the clock's
  // milliseconds by 1000.
  return ReadKeptTask(
      [&](std::string_view key) -> std::optional<std::string> {
        for (const auto& [k, v] : values) {
          if (k != key) continue;
          // The length check comes first because a lone quote is both the front and the back of
          // its text, and cutting two characters from it would underflow the length. With it, "D"
          // in quotes becomes D and a single quote stays as it is.
          if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
          return v;
        }
        return std::nullopt;
      },
      nowUtc);
}

// Both clocks, moving together (the machine awake).
// Ticks once a second (and at the instant a tick aims at) until the task is carried out; the wall clock then, and
// when the warning opened.
struct RunToCarryOut {
  // This stays empty when the loop runs out of ticks, so tests assert it before reading it.
  // 200,000 one-second ticks are about 55 hours, enough for the longest wait here, roughly 25
  // hours.
  std::optional<int64_t> carriedOutAtMs;
  std::optional<int64_t> warningAtMs;
  ScheduleActions last;
  RunToCarryOut(Schedule& schedule, Clocks& clocks) {
    std::optional<int64_t> aimAt;
    for (int ticks = 0; ticks < 200'000 && !carriedOutAtMs; ++ticks) {
      // The next second counts from the current instant, so after an aimed tick the following
      // seconds shift with it. An aim that falls exactly on the second is taken as the aim, and
      // the clocks stop there once.
      const int64_t second = clocks.now.utcMs + 1000;
      clocks.RunTo(aimAt && *aimAt <= second ? *aimAt : second);
      // An aim serves one step, even when it lay beyond the second and was not used. The tick that
      // follows has to give it again if it still wants it.
      aimAt.reset();
      last = schedule.Tick(clocks.now);
      if (last.aimInMs) aimAt = clocks.now.utcMs + *last.aimInMs;
      // Keeps the first opening, so a later request to open the warning does not hide when it
      // really began.
      if (last.openWarning && !warningAtMs) warningAtMs = clocks.now.utcMs;
      if (last.carryOut) carriedOutAtMs = clocks.now.utcMs;
    }
  }
};

// Each row arms a task, postpones it, and then lets two schedules run on: the one that was
// postponed and one resumed from the section it wrote. Both must reach the same instant and
// continue in the same way, which shows that the written values carry the whole postponement.
TEST(SchedulePostpone, MovesTheInstantThisTimeOnlyAndKeepsIt) {
  struct Row {
    const char* name;
    bool china;  // the zone: China's (UTC+8), else UTC
    TaskDefinition task;
    const char* postponeAt;        // the wall clock at the postponements (UTC)
    std::vector<int64_t> minutes;  // one postponement after another
    const char* postponed;         // the instant it then runs (UTC)
    const char* next;              // a repeating task's following instant (UTC); nullptr: it ends
  };
  const TaskDefinition oneOff{.action = TaskAction::ShutDown, .clockTime = true, .targetTime = "12:30:00"};
  TaskDefinition daily = oneOff;
  daily.daily = true;
  const TaskDefinition nearMidnight{
      .action = TaskAction::ShutDown, .clockTime = true, .targetTime = "23:55:00", .daily = true};
  const TaskDefinition delay{.action = TaskAction::Restart, .count = 60};
  // The expected instants add the minutes to the due instant, whenever the press comes: 12:30 plus
  // 299 minutes is 17:29. In China 23:55 is 15:55 UTC, so ten minutes lead to 00:05 local time on
  // the next day. Five times 299 minutes are 24 h 55 min, past the 12:30 of the 15th, so that run
  // is absorbed and the 16th comes next.
  const Row rows[] = {
      {"one-off, in its warning", false, oneOff, "2026-12-14T12:29:31Z", {10}, "2026-12-14T12:40:00Z", nullptr},
      {"one-off, long before", false, oneOff, "2026-12-14T12:00:00Z", {10}, "2026-12-14T12:40:00Z", nullptr},
      {"twice", false, oneOff, "2026-12-14T12:29:31Z", {10, 5}, "2026-12-14T12:45:00Z", nullptr},
      {"the most at once", false, oneOff, "2026-12-14T12:29:31Z", {299}, "2026-12-14T17:29:00Z", nullptr},
      {"daily: this time only",
       false,
       daily,
       "2026-12-14T12:29:31Z",
       {10},
       "2026-12-14T12:40:00Z",
       "2026-12-15T12:30:00Z"},
      {"daily, near midnight: into the next day",
       true,
       nearMidnight,
       "2026-12-14T15:54:31Z",
       {10},
       "2026-12-14T16:05:00Z",
       "2026-12-15T15:55:00Z"},
      {"daily, past its next instant: the postponed run takes its place",
       false,
       daily,
       "2026-12-14T12:29:31Z",
       {299, 299, 299, 299, 299},
       "2026-12-15T13:25:00Z",
       "2026-12-16T12:30:00Z"},
      {"a delay of a minute", false, delay, "2026-12-14T12:00:31Z", {10}, "2026-12-14T12:11:00Z", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UtcZone utc;
    ChinaZone china;
    // The two zones are different types, so the conditional needs one operand as the shared base
    // to have a common type. The result refers to a local zone and makes no copy.
    const TimeZone& zone = row.china ? static_cast<const TimeZone&>(china) : utc;
    Schedule schedule(zone);
    Clocks clocks;
    const ScheduleActions armed = schedule.Arm(row.task, {.warningOn = true}, clocks.now);
    // Read before any postponement, because DueUtcMs follows the postponed instant afterwards.
    const int64_t regularDue = schedule.DueUtcMs();
    clocks.RunTo(UtcMs(row.postponeAt));
    (void)schedule.Tick(clocks.now);  // the tick of that second: the warning opens when it is due
    ScheduleActions postponed;
    // The clocks stand still between the presses, so a further postponement can only build on the
    // instant the previous one set. Closing the warning is asked for even in the row where none
    // has opened yet.
    for (const int64_t minutes : row.minutes) {
      postponed = schedule.Postpone(minutes, clocks.now);
      EXPECT_TRUE(postponed.closeWarning);
      EXPECT_TRUE(postponed.changed);
      ASSERT_EQ(postponed.kept, KeptChange::Write) << "one write for each postponement";
    }
    // The instant in memory and the one written must agree, or a restart would bring the task back
    // at another time.
    EXPECT_EQ(schedule.DueUtcMs(), UtcMs(row.postponed));
    EXPECT_EQ(ValueOf(postponed.keptValues, kept_key::kDue), row.postponed);
    EXPECT_EQ(ValueOf(postponed.keptValues, kept_key::kTime), ValueOf(armed.keptValues, kept_key::kTime))
        << "a repeating task keeps its regular time of day";
    EXPECT_EQ(schedule.Task().targetTime, row.task.targetTime);
    EXPECT_GT(UtcMs(row.postponed), regularDue);

    // Restarted now, the program takes up the postponed instant.
    Schedule restarted(zone);
    // A copy, so that the resumed schedule runs from the same moment without moving the first
    // one's clocks.
    Clocks restartClocks = clocks;
    const std::optional<KeptTask> kept = ReadBack(postponed.keptValues, clocks.now.utcMs / 1000);
    ASSERT_TRUE(kept);
    // The warning is switched on here as well, since the restarted schedule is expected to open
    // one below. Its instant lies ahead, so nothing may be told as missed.
    const ScheduleActions resumed = restarted.Resume(kept, true, restartClocks.now);
    EXPECT_FALSE(resumed.missedText);
    EXPECT_EQ(restarted.DueUtcMs(), UtcMs(row.postponed));

    // Both run at the postponed instant, with the warning 30 s before it; then the regular instants go on.
    for (Schedule* run : {&schedule, &restarted}) {
      // Pairs each schedule with its own clocks; with shared ones, the second run would begin
      // after its instant had already passed.
      Clocks& runClocks = run == &schedule ? clocks : restartClocks;
      const RunToCarryOut ran(*run, runClocks);
      ASSERT_TRUE(ran.carriedOutAtMs);
      // A run may come early by the countdown's tolerance but not late. The two checks together
      // bound the difference from both sides.
      EXPECT_LE(UtcMs(row.postponed) - *ran.carriedOutAtMs, Countdown::kDueToleranceMs);
      EXPECT_GE(UtcMs(row.postponed) - *ran.carriedOutAtMs, 0);
      ASSERT_TRUE(ran.warningAtMs);
      // The warning follows the moved instant: for 12:40:00 it opens at 12:39:30, even if one had
      // already opened before the regular 12:30:00.
      EXPECT_EQ(UtcMs(row.postponed) - *ran.warningAtMs, 30'000);
      if (row.next) {
        EXPECT_TRUE(run->Running());
        EXPECT_EQ(run->DueUtcMs(), UtcMs(row.next));
        // The event that carries out a repeating task also writes its next instant, so that single
        // event's values are enough to check it.
        EXPECT_EQ(ValueOf(ran.last.keptValues, kept_key::kDue), row.next);
      } else {
        EXPECT_FALSE(run->Running());
        EXPECT_EQ(ran.last.kept, KeptChange::Remove);
      }
    }
  }
}

// The postponed run falls on a Saturday, a day outside the task's days. It must still run, and the
// next instant is then searched among the workdays, skipping Sunday.
TEST(SchedulePostpone, AWorkdayTaskPostponedOnFridayComesBackOnMonday) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  clocks.RunTo(UtcMs("2026-12-18T12:00:00Z"));  // a Friday
  const TaskDefinition task{
      .action = TaskAction::ShutDown, .clockTime = true, .targetTime = "23:00:00", .daily = true, .days = kWorkdays};
  (void)schedule.Arm(task, {.warningOn = true}, clocks.now);
  ASSERT_EQ(schedule.DueUtcMs(), UtcMs("2026-12-18T23:00:00Z"));
  clocks.RunTo(UtcMs("2026-12-18T22:59:31Z"));
  // 23:00 plus 120 minutes is 01:00 on the 19th.
  const ScheduleActions postponed = schedule.Postpone(120, clocks.now);  // into Saturday
  EXPECT_EQ(ValueOf(postponed.keptValues, kept_key::kDue), "2026-12-19T01:00:00Z");
  // The days are written as they were set; the Saturday of the postponed run is not added to them.
  EXPECT_EQ(ValueOf(postponed.keptValues, kept_key::kDays), "1,2,3,4,5");
  EXPECT_EQ(schedule.NextInstantText(), "周六 01:00:00") << "the views name the postponed instant";
  const RunToCarryOut ran(schedule, clocks);
  ASSERT_TRUE(ran.carriedOutAtMs);
  EXPECT_EQ(schedule.DueUtcMs(), UtcMs("2026-12-21T23:00:00Z"));
}

// A postponement that cannot apply must leave no trace: no write, no change to show, no warning to
// close. Zero and negative minutes count as such even while a task runs.
TEST(SchedulePostpone, NothingToPostponeWithoutATask) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  struct Row {
    const char* name;
    bool arm, cancel, runOut;
    int64_t minutes;
  };
  const Row rows[] = {
      {"never armed", false, false, false, 10},         {"cancelled", true, true, false, 10},
      {"a one-off carried out", true, false, true, 10}, {"no minutes", true, false, false, 0},
      {"minutes back", true, false, false, -5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The schedule is new for each row but the clocks are shared, so the rows after the run-out
    // start about 40 seconds later. That does not matter, as tasks are armed from the current
    // instant.
    Schedule fresh(zone);
    if (row.arm) (void)fresh.Arm({.action = TaskAction::ShutDown, .count = 40}, {}, clocks.now);
    // Read before the cancel, so the cancelled row expects both the cancel and the postponement to
    // leave this value alone.
    const int64_t due = fresh.DueUtcMs();
    if (row.cancel) (void)fresh.Cancel();
    if (row.runOut) {
      // The object is built for its effect: its constructor ticks until the task has been carried
      // out.
      const RunToCarryOut ran(fresh, clocks);
    }
    const ScheduleActions actions = fresh.Postpone(row.minutes, clocks.now);
    EXPECT_EQ(actions.kept, KeptChange::None);
    EXPECT_FALSE(actions.changed);
    EXPECT_FALSE(actions.closeWarning);
    if (!row.runOut) {
      EXPECT_EQ(fresh.DueUtcMs(), due);
    }
  }
}

// A reminder can be repeated while nothing has been armed or cancelled since it was shown. The
// repeat is a detour for a daily task, which returns to its regular time afterwards.
TEST(ScheduleRemindAgain, AReminderJustShownComesBackOnceMore) {
  struct Row {
    const char* name;
    TaskDefinition task;
    int between;       // 0: nothing; 1: a task armed after the reminder; 2: a cancel
    bool runs;         // it runs again
    const char* due;   // ... then, 10 minutes after the press at 12:30:05
    const char* next;  // and after that its regular instant (UTC), or nullptr: it ends
  };
  const TaskDefinition oneOff{
      .action = TaskAction::ShowReminder, .argument = "喝水", .clockTime = true, .targetTime = "12:30:00"};
  TaskDefinition daily = oneOff;
  daily.daily = true;
  // 1800 seconds from 12:00:00 end at 12:30:00 too, so the press at 12:30:05 fits this row as
  // well.
  const TaskDefinition delay{.action = TaskAction::ShowReminder, .argument = "泡茶", .count = 1800};
  TaskDefinition shutdown = oneOff;
  shutdown.action = TaskAction::ShutDown;
  const Row rows[] = {
      {"one-off", oneOff, 0, true, "2026-12-14T12:40:05Z", nullptr},
      {"a delay", delay, 0, true, "2026-12-14T12:40:05Z", nullptr},
      {"daily: this time only", daily, 0, true, "2026-12-14T12:40:05Z", "2026-12-15T12:30:00Z"},
      {"another task armed since", oneOff, 1, false, nullptr, nullptr},
      {"the running task cancelled since", daily, 2, false, nullptr, nullptr},
      {"no reminder", shutdown, 0, false, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UtcZone zone;
    Schedule schedule(zone);
    Clocks clocks;
    (void)schedule.Arm(row.task, {}, clocks.now);
    const RunToCarryOut shown(schedule, clocks);
    ASSERT_TRUE(shown.carriedOutAtMs);
    // Unlike a postponement, the ten minutes count from the press: 12:30:05 gives 12:40:05, not
    // 12:40:00.
    clocks.RunTo(UtcMs("2026-12-14T12:30:05Z"));
    const TaskDefinition other{.action = TaskAction::OpenAddress, .argument = "https://example.com", .count = 600};
    if (row.between == 1) (void)schedule.Arm(other, {}, clocks.now);
    // By now the daily task is already waiting for the next day. Cancelling that run must also
    // take away the chance to repeat the reminder just shown.
    if (row.between == 2) (void)schedule.Cancel();
    // Read after the step in between, so the comparison shows what RemindAgain itself did and not
    // what the arming or the cancel changed.
    const int64_t dueBefore = schedule.DueUtcMs();
    const bool runningBefore = schedule.Running();
    const ScheduleActions again = schedule.RemindAgain(10, clocks.now);
    if (!row.runs) {
      EXPECT_EQ(again.kept, KeptChange::None);
      EXPECT_EQ(schedule.Running(), runningBefore);
      EXPECT_EQ(schedule.DueUtcMs(), dueBefore) << "whatever runs stays as it was";
      continue;
    }
    EXPECT_TRUE(schedule.Running());
    ASSERT_EQ(again.kept, KeptChange::Write);
    EXPECT_EQ(ValueOf(again.keptValues, kept_key::kDue), row.due);
    EXPECT_EQ(schedule.DueUtcMs(), UtcMs(row.due));
    const RunToCarryOut ran(schedule, clocks);
    ASSERT_TRUE(ran.carriedOutAtMs);
    // Reading carryOut is valid here because carriedOutAtMs, asserted above, is set only from a
    // tick that had it.
    EXPECT_EQ(ran.last.carryOut->argument, row.task.argument);
    EXPECT_LE(UtcMs(row.due) - *ran.carriedOutAtMs, Countdown::kDueToleranceMs);
    if (row.next) {
      EXPECT_EQ(schedule.DueUtcMs(), UtcMs(row.next));
    } else {
      EXPECT_FALSE(schedule.Running());
    }
  }
}

// The minute is taken off only if the result still lies after now: 61,000 ms ahead gives 1,000,
// but exactly 60,000 would give the present moment, so the instant itself is used.
TEST(ScheduleWake, TheWakeTimerFallsAMinuteBeforeTheInstant) {
  struct Row {
    const char* name;
    int64_t leftMs;  // from now to the instant
    int64_t wakeInMs;
  };
  const Row rows[] = {
      {"an hour ahead", 3'600'000, 3'540'000},
      {"a minute and a second ahead", 61'000, 1'000},
      {"a minute ahead: at the instant", 60'000, 60'000},
      {"half a minute ahead: at the instant", 30'000, 30'000},
      {"due now", 0, 0},
  };
  const int64_t now = UtcMs("2026-12-14T12:00:00Z");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both sides are offsets from now, which keeps a failure readable as a number of milliseconds.
    EXPECT_EQ(WakeInstantMs(now + row.leftMs, now) - now, row.wakeInMs);
  }
}

}  // namespace
}  // namespace tovrek::scheduler
