// The ends of a task the schedule reports for the task history, event by event.
#include <gtest/gtest.h>

#include <optional>

#include "fixed_zones.h"
#include "schedule_clocks.h"
#include "scheduler/civil_time.h"
#include "scheduler/schedule.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

// Ticks each second (and at the instant when asked) until an event reports an end; that event's actions.
ScheduleActions TickUntilEnded(Schedule& schedule, Clocks& clocks, std::optional<int64_t> aim) {
  // The bound turns a task that does not end into a failed row instead of a hang: after 100,000
  // steps the empty actions come back, and their missing end differs from the one the row expects.
  for (int i = 0; i < 100'000; ++i) {
    // An aim counts from the current instant, so one below 1000 ms shortens the step to land on
    // it: an aim of 430 moves the clocks 430 ms, while one of 1000 or more, or none, gives the
    // ordinary second.
    const int64_t step = aim && *aim < 1000 ? *aim : 1000;
    clocks.Run(step);
    ScheduleActions actions = schedule.Tick(clocks.now);
    if (actions.ended) return actions;
    // The aim is replaced on each tick, also by an empty one. An aim left over from an earlier
    // tick would be counted again from a later instant and land in the wrong place.
    aim = actions.aimInMs;
  }
  return {};
}

}  // namespace

// How a failed row shows what was reported.
void PrintTo(const TaskEnd& end, std::ostream* out) {
  *out << "{ending " << static_cast<int>(end.ending) << ", action " << static_cast<int>(end.task.action) << " \""
       << end.task.argument << "\" count " << end.task.count << " clock " << end.task.clockTime << " \""
       << end.task.targetTime << "\" daily " << end.task.daily << ", due " << UtcText(end.dueUtcMs / 1000)
       << ", detail \"" << end.detail << "\"}";
}

namespace {

// The clocks start at 12:00:00 UTC on 2026-12-14, so 90 seconds put this task's end at 12:01:30 in
// the rows below.
const TaskDefinition kReminder{.action = TaskAction::ShowReminder, .argument = "喝水", .count = 90};
// The count agrees with the time of day: 1800 seconds from 12:00:00 are 12:30:00. Rows that expect
// kDaily unchanged compare this count too.
const TaskDefinition kDaily{
    .action = TaskAction::ShutDown, .count = 1800, .clockTime = true, .targetTime = "12:30:00", .daily = true};

// A row's function plays one scenario on a fresh schedule and returns the end of the event under
// test. Comparing the whole optional checks both that an end is reported and that none is reported
// when nothing ended.
TEST(ScheduleEnds, EachEndIsReportedWithTheTaskAndTheInstantItWasDue) {
  struct Row {
    const char* name;
    std::optional<TaskEnd> (*run)(Schedule&, Clocks&);
    std::optional<TaskEnd> expected;
  };
  const Row rows[] = {
      {"a one-off task carried out",
       [](Schedule& s, Clocks& c) { return TickUntilEnded(s, c, s.Arm(kReminder, {}, c.now).aimInMs).ended; },
       TaskEnd{.ending = TaskEnding::CarriedOut,
               .task = {.action = TaskAction::ShowReminder, .argument = "喝水", .count = 90},
               .dueUtcMs = UtcMs("2026-12-14T12:01:30Z")}},
      {"a daily task carried out: the instant served, not the next",
       [](Schedule& s, Clocks& c) { return TickUntilEnded(s, c, s.Arm(kDaily, {}, c.now).aimInMs).ended; },
       TaskEnd{.ending = TaskEnding::CarriedOut, .task = kDaily, .dueUtcMs = UtcMs("2026-12-14T12:30:00Z")}},
      {"cancelled",
       [](Schedule& s, Clocks& c) {
         // The cancel comes at 12:00:10, yet the end must carry the instant the task was due,
         // 12:01:30, and not the moment of the cancel.
         s.Arm(kReminder, {}, c.now);
         c.Run(10'000);
         return s.Cancel().ended;
       },
       TaskEnd{.ending = TaskEnding::Cancelled,
               .task = {.action = TaskAction::ShowReminder, .argument = "喝水", .count = 90},
               .dueUtcMs = UtcMs("2026-12-14T12:01:30Z")}},
      {"a cancel with nothing running ends nothing", [](Schedule& s, Clocks&) { return s.Cancel().ended; },
       std::nullopt},
      {"replaced by a new task, which it names",
       [](Schedule& s, Clocks& c) {
         // The end describes the old task in its fields and the new one in the detail text, with
         // weekday and time: 2026-12-14 is a Monday. The first call's own result is dropped
         // because it replaces nothing.
         s.Arm(kReminder, {}, c.now);
         return s.Arm(kDaily, {}, c.now).ended;
       },
       TaskEnd{.ending = TaskEnding::Replaced,
               .task = {.action = TaskAction::ShowReminder, .argument = "喝水", .count = 90},
               .dueUtcMs = UtcMs("2026-12-14T12:01:30Z"),
               .detail = "关闭计算机 周一 12:30:00"}},
      {"the first task armed replaces nothing",
       [](Schedule& s, Clocks& c) { return s.Arm(kReminder, {}, c.now).ended; }, std::nullopt},
      {"a daily task slept through",
       [](Schedule& s, Clocks& c) {
         // One tick at 12:00:01 lets the schedule see time before the sleep. The next comes at
         // 15:00:01, two and a half hours past the instant, and that single tick has to report the
         // miss.
         s.Arm(kDaily, {}, c.now);
         c.Run(1000);
         s.Tick(c.now);
         c.Run(3 * 3600'000, /*awake=*/false);
         return s.Tick(c.now).ended;
       },
       TaskEnd{.ending = TaskEnding::MissedWokenLate, .task = kDaily, .dueUtcMs = UtcMs("2026-12-14T12:30:00Z")}},
      {"a one-off task missed while the program was not running",
       [](Schedule& s, Clocks& c) {
         // A kept task holds its instant in whole seconds, while the ends and the clocks count
         // milliseconds, hence the division. 11:00 is an hour before the clocks' start, so the
         // instant has already passed.
         const KeptTask kept{
             .action = TaskAction::RunProgram, .argument = "C:\\a.exe", .dueUtc = UtcMs("2026-12-14T11:00:00Z") / 1000};
         return s.Resume(kept, false, c.now).ended;
       },
       TaskEnd{.ending = TaskEnding::MissedNotRunning,
               .task = {.action = TaskAction::RunProgram, .argument = "C:\\a.exe"},
               .dueUtcMs = UtcMs("2026-12-14T11:00:00Z")}},
      {"a daily task missed while the program was not running: the instant kept, as the missed text names it",
       [](Schedule& s, Clocks& c) {
         // The kept instant is 11:00 on the 13th, and 11:00 on the 14th has passed as well. The
         // end must name the kept one, not the later day that was missed too.
         const KeptTask kept{.action = TaskAction::ShutDown,
                             .dueUtc = UtcMs("2026-12-13T11:00:00Z") / 1000,
                             .clockTime = true,
                             .daily = true,
                             .timeOfDay = "11:00:00"};
         std::optional<TaskEnd> ended = s.Resume(kept, false, c.now).ended;
         // The guard leaves an empty result empty, so a missing end shows up as a failed
         // comparison rather than as a write through an empty optional.
         if (ended) ended->task.count = 0;  // the seconds to the next instant are the schedule's own business
         return ended;
       },
       TaskEnd{.ending = TaskEnding::MissedNotRunning,
               .task = {.action = TaskAction::ShutDown, .clockTime = true, .targetTime = "11:00:00", .daily = true},
               .dueUtcMs = UtcMs("2026-12-13T11:00:00Z")}},
      {"postponed: the instant it had and the one it moved to",
       [](Schedule& s, Clocks& c) {
         // The ten minutes are added to the due instant, not to the moment of the press: pressed
         // at 12:00:10, the task moves from 12:01:30 to 12:11:30.
         s.Arm(kReminder, {}, c.now);
         c.Run(10'000);
         return s.Postpone(10, c.now).ended;
       },
       TaskEnd{.ending = TaskEnding::Postponed,
               .task = {.action = TaskAction::ShowReminder, .argument = "喝水", .count = 90},
               .dueUtcMs = UtcMs("2026-12-14T12:01:30Z"),
               .postponedToUtcMs = UtcMs("2026-12-14T12:11:30Z")}},
      {"postponed twice: the second line starts from the first postponement",
       [](Schedule& s, Clocks& c) {
         // 12:30 moves to 12:40 and then to 12:45. The second end starts at 12:40, which shows
         // that the schedule reports the instant in force and not the task's regular time.
         s.Arm(kDaily, {}, c.now);
         s.Postpone(10, c.now);
         std::optional<TaskEnd> ended = s.Postpone(5, c.now).ended;
         if (ended) ended->task.count = kDaily.count;  // the seconds counted at each move are the schedule's own
         return ended;
       },
       TaskEnd{.ending = TaskEnding::Postponed,
               .task = kDaily,
               .dueUtcMs = UtcMs("2026-12-14T12:40:00Z"),
               .postponedToUtcMs = UtcMs("2026-12-14T12:45:00Z")}},
      {"nothing to postpone ends nothing", [](Schedule& s, Clocks& c) { return s.Postpone(10, c.now).ended; },
       std::nullopt},
      {"a kept task still ahead at start ends nothing",
       [](Schedule& s, Clocks& c) {
         const KeptTask kept{.action = TaskAction::ShutDown, .dueUtc = UtcMs("2026-12-14T13:00:00Z") / 1000};
         return s.Resume(kept, false, c.now).ended;
       },
       std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UtcZone zone;
    Schedule schedule(zone);
    Clocks clocks;
    // A mismatch is printed through PrintTo, which GoogleTest finds by the argument's namespace;
    // that is why it stands outside the unnamed namespace.
    EXPECT_EQ(row.run(schedule, clocks), row.expected);
  }
}

TEST(ScheduleEnds, ATaskIsKeptOnlyWhenItsSectionWasWritten) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  EXPECT_FALSE(schedule.Kept());
  schedule.Arm(kReminder, {}, clocks.now);
  EXPECT_TRUE(schedule.Kept());
  schedule.Arm(kReminder, {.keepable = false}, clocks.now);
  EXPECT_FALSE(schedule.Kept()) << "a text the settings file cannot hold";
  // Arming a keepable task again makes Kept true once more. Without this step the check after the
  // cancel would pass on the false left by the task before it.
  schedule.Arm(kReminder, {}, clocks.now);
  schedule.Cancel();
  EXPECT_FALSE(schedule.Kept()) << "nothing runs";
}

}  // namespace
}  // namespace tovrek::scheduler
