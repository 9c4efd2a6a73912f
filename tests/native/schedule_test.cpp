/*
 * Drives a Schedule with clocks moved by hand and checks what it asks for at each event: carrying
 * a task out, opening the warning, writing or removing the kept section, and the texts to tell.
 * Arm comes first and hands back the first aim; TickRun then moves the clocks, passes their new
 * time to Tick and collects the answers until the task ends. Tests read the last answer for the
 * end itself and the earlier ones to show that nothing was written on the way. The clocks start at
 * 2026-12-14 12:00:00 UTC, and the expected instants are counted from there.
 */
#include "fixed_zones.h"
#include "schedule_clocks.h"
#include "scheduler/schedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scheduler/civil_time.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

// Returns the value as it would be written, so a text argument still has its quotes, as the check
// for D below expects.
std::string ValueOf(const KeptValues& values, std::string_view key) {
  for (const auto& [k, v] : values)
    if (k == key) return v;
  return "(none)";
}

// Both clocks, moved together while the machine is awake; only the monotonic one and the wall clock while it
// sleeps.
// Delivers the one-second timer's ticks from the arming, and the one aimed at the due instant when a tick
// asks for it, until a task is carried out or missed (or `limitMs` passes); what each event asked is kept.
struct TickRun {
  // One entry for each tick, in order. The actions of the arming are not among them, since Arm is
  // called before this object is built.
  std::vector<ScheduleActions> events;
  std::optional<int64_t> carriedOutAtMs;  // the wall clock at the carrying out
  std::optional<int64_t> warningAtMs;     // the wall clock when the warning opened

  // The first aim is relative to the start and comes from the arming. The default limit of
  // 400,000,000 ms is about four and a half days; when it passes, the loop stops with the carrying
  // out left empty.
  TickRun(Schedule& schedule, Clocks& clocks, std::optional<int64_t> aimFirst, int64_t limitMs = 400'000'000) {
    const int64_t start = clocks.now.utcMs;
    // The seconds are counted from the arming and not from the wall clock's full seconds: armed at
    // 12:00:00.880, the regular ticks come at .880 of each second.
    int64_t nextSecond = start + 1000;
    bool aimed = aimFirst.has_value();
    int64_t aimAt = start + aimFirst.value_or(0);
    while (clocks.now.utcMs - start < limitMs) {
      int64_t at = nextSecond;
      // An aimed tick is put in between and does not move the regular second. If both fall on the
      // same instant, two ticks come there, the second after a move of 0 ms.
      if (aimed && aimAt <= nextSecond) {
        at = aimAt;
        // An aim is used once. Left set, it would stay before the next second, and the loop would
        // repeat the same instant without moving on.
        aimed = false;
      } else {
        nextSecond += 1000;
      }
      clocks.Run(at - clocks.now.utcMs);
      ScheduleActions actions = schedule.Tick(clocks.now);
      if (actions.aimInMs) {
        aimed = true;
        // The clocks have just reached this instant, so adding the relative aim to it gives the
        // absolute one.
        aimAt = at + *actions.aimInMs;
      }
      if (actions.openWarning && !warningAtMs) warningAtMs = clocks.now.utcMs;
      // Worked out before the actions are moved into the list, because they must not be read after
      // that.
      const bool ended = actions.carryOut || actions.missedText;
      if (actions.carryOut) carriedOutAtMs = clocks.now.utcMs;
      events.push_back(std::move(actions));
      if (ended) return;
    }
  }
  // Needs at least one event, which any positive limit provides: the loop ticks before it checks
  // the limit again.
  const ScheduleActions& Last() const { return events.back(); }
};

// A time of day must be met at its full second however late in a second it was armed, while a
// delay keeps the milliseconds of its arming.
TEST(Schedule, ATaskRunsOnItsInstantToTheMillisecond) {
  struct Row {
    const char* name;
    bool clockTime;
    const char* targetTime;
    bool tomorrow;
    // The count runs from the full second: from 12:00:00 to 09:00:05 on the next day are 21 hours
    // and 5 seconds, 75,605 in all.
    int64_t count;    // as the panel counted it
    int armedAtMs;    // of the arming's wall-clock second, 12:00:00
    const char* due;  // the instant it must run, UTC
    int dueMs;        // ... and its milliseconds
    const char* keptDue;
  };
  // Armed at .880, a plain count of 1500 seconds would end at 12:25:00.880, but the row expects
  // 12:25:00.000. At .999 a target one second ahead is a single millisecond away. The delay armed
  // at .430 is due at 12:01:30.430, while its written instant has whole seconds and drops the 430
  // ms.
  const Row rows[] = {
      {"today, armed on the second", true, "12:25:00", false, 1500, 0, "2026-12-14T12:25:00Z", 0,
       "2026-12-14T12:25:00Z"},
      {"today, armed late in the second", true, "12:25:00", false, 1500, 880, "2026-12-14T12:25:00Z", 0,
       "2026-12-14T12:25:00Z"},
      {"tomorrow, earlier time", true, "09:00:05", true, 75605, 999, "2026-12-15T09:00:05Z", 0, "2026-12-15T09:00:05Z"},
      {"a second ahead", true, "12:00:01", false, 1, 999, "2026-12-14T12:00:01Z", 0, "2026-12-14T12:00:01Z"},
      {"a delay of one minute", false, "", false, 60, 0, "2026-12-14T12:01:00Z", 0, "2026-12-14T12:01:00Z"},
      {"a delay armed within the second", false, "", false, 90, 430, "2026-12-14T12:01:30Z", 430,
       "2026-12-14T12:01:30Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UtcZone zone;
    Schedule schedule(zone);
    Clocks clocks;
    clocks.Run(row.armedAtMs);
    const TaskDefinition task{.action = TaskAction::ShowReminder,
                              .argument = "该休息了",
                              .count = row.count,
                              .clockTime = row.clockTime,
                              .targetTime = row.targetTime,
                              .tomorrow = row.tomorrow};
    const ScheduleActions armed = schedule.Arm(task, {}, clocks.now);
    EXPECT_TRUE(armed.changed);
    ASSERT_EQ(armed.kept, KeptChange::Write);
    EXPECT_EQ(ValueOf(armed.keptValues, kept_key::kDue), row.keptDue);
    EXPECT_EQ(schedule.DueUtcMs(), UtcMs(row.due, row.dueMs));
    const TickRun run(schedule, clocks, armed.aimInMs);
    ASSERT_TRUE(run.carriedOutAtMs);
    // Positive when the task ran before its instant, so the two checks allow a slightly early run
    // and reject any late one.
    const int64_t early = UtcMs(row.due, row.dueMs) - *run.carriedOutAtMs;
    EXPECT_GE(early, 0) << "never late";
    EXPECT_LE(early, Countdown::kDueToleranceMs);
    // Compares the whole definition, so the count and the other fields must come back as they were
    // armed, not as they stand at the end of the countdown.
    EXPECT_EQ(run.Last().carryOut, task);
    EXPECT_EQ(run.Last().kept, KeptChange::Remove) << "a one-off task is no longer kept";
    EXPECT_FALSE(schedule.Running());
    EXPECT_TRUE(schedule.CarriedOut());
  }
}

// The target is read in the zone's time: 23:30 in China is 15:30 UTC. The text shown stays local,
// while the written instant is UTC.
TEST(Schedule, TheTimeOfDayIsTheLocalClocks) {
  ChinaZone zone;
  Schedule schedule(zone);
  Clocks clocks;  // 20:00:00 in China
  const TaskDefinition task{.action = TaskAction::ShutDown, .clockTime = true, .targetTime = "23:30:00"};
  const ScheduleActions armed = schedule.Arm(task, {}, clocks.now);
  EXPECT_EQ(schedule.DueUtcMs(), UtcMs("2026-12-14T15:30:00Z"));
  EXPECT_EQ(schedule.DueTime(), "23:30:00");
  EXPECT_EQ(ValueOf(armed.keptValues, kept_key::kDue), "2026-12-14T15:30:00Z");
  // The remaining time is asked for with the monotonic tick. From 20:00 to 23:30 local time are
  // 12,600 seconds.
  EXPECT_EQ(schedule.SecondsLeft(clocks.now.tick), 3 * 3600 + 1800);
}

// With 120 seconds to go the warning is due after 90, at 12:01:30. Switching it off removes the
// warning alone; the task still runs at 12:02:00.
TEST(Schedule, ThePowerActionsWarningOpensThirtySecondsBeforeItsInstant) {
  for (const bool warningOn : {true, false}) {
    SCOPED_TRACE(warningOn ? "warning on" : "warning off");
    UtcZone zone;
    Schedule schedule(zone);
    Clocks clocks;
    const ScheduleActions armed =
        schedule.Arm({.action = TaskAction::Restart, .count = 120}, {.warningOn = warningOn}, clocks.now);
    const TickRun run(schedule, clocks, armed.aimInMs);
    ASSERT_TRUE(run.carriedOutAtMs);
    EXPECT_EQ(*run.carriedOutAtMs, UtcMs("2026-12-14T12:02:00Z"));
    EXPECT_EQ(run.warningAtMs, warningOn ? std::optional(UtcMs("2026-12-14T12:01:30Z")) : std::nullopt);
  }
}

// Each change of the [Task] section, event by event: one write (or removal) an event, never two.
TEST(Schedule, EveryChangeOfTheKeptTaskIsOneWrite) {
  UtcZone zone;
  const TaskDefinition daily{
      .action = TaskAction::ShutDown, .count = 1800, .clockTime = true, .targetTime = "12:30:00", .daily = true};
  {
    SCOPED_TRACE("a daily task carried out: the next day is written, then it is carried out");
    Schedule schedule(zone);
    Clocks clocks;
    // Arm runs while the arguments are evaluated, so the task is already armed when the
    // constructor delivers its first tick.
    const TickRun run(schedule, clocks, schedule.Arm(daily, {}, clocks.now).aimInMs);
    ASSERT_TRUE(run.Last().carryOut);
    EXPECT_EQ(run.Last().kept, KeptChange::Write);
    EXPECT_EQ(ValueOf(run.Last().keptValues, kept_key::kDue), "2026-12-15T12:30:00Z");
    EXPECT_TRUE(schedule.Running());
    EXPECT_EQ(schedule.DueUtcMs(), UtcMs("2026-12-15T12:30:00Z"));
    // The last event is left out because it holds the one expected write. Adding 1 to the index,
    // rather than taking 1 from the size, avoids an underflow on an empty list.
    for (size_t i = 0; i + 1 < run.events.size(); ++i) ASSERT_EQ(run.events[i].kept, KeptChange::None) << i;
  }
  {
    SCOPED_TRACE("a daily task whose instant passed in sleep: told, and its next day written in one write");
    Schedule schedule(zone);
    Clocks clocks;
    schedule.Arm(daily, {}, clocks.now);
    // A tick at 12:00:01 comes before the sleep, so the schedule has seen the clocks once before
    // the long gap appears.
    clocks.Run(1000);
    schedule.Tick(clocks.now);
    clocks.Sleep(3 * 3600'000);  // wakes at 15:00:01
    const ScheduleActions woken = schedule.Tick(clocks.now);
    EXPECT_FALSE(woken.carryOut) << "never carried out late";
    EXPECT_EQ(woken.missedText, std::optional<std::string>("已错过 2026/12/14 12:30:00 的任务：关闭计算机"));
    EXPECT_EQ(woken.kept, KeptChange::Write);
    EXPECT_EQ(ValueOf(woken.keptValues, kept_key::kDue), "2026-12-15T12:30:00Z");
    EXPECT_TRUE(schedule.Running());
  }
  {
    SCOPED_TRACE("a one-off power action woken past its instant: 30 s more, nothing written");
    Schedule schedule(zone);
    Clocks clocks;
    // Due at 12:01:00, but the machine wakes at 12:10:00 and ticks 200 ms later. The task then
    // gets 30 seconds from that tick, with the warning opened at once, so it is due at
    // 12:10:30.200.
    schedule.Arm({.action = TaskAction::ShutDown, .count = 60}, {.warningOn = true}, clocks.now);
    clocks.Sleep(600'000);
    clocks.Run(200);
    const ScheduleActions woken = schedule.Tick(clocks.now);
    EXPECT_FALSE(woken.carryOut);
    EXPECT_TRUE(woken.openWarning);
    // Although the instant has moved, this event leaves the section untouched, unlike a
    // postponement, which writes the new one.
    EXPECT_EQ(woken.kept, KeptChange::None);
    EXPECT_EQ(schedule.SecondsLeft(clocks.now.tick), 30);
    EXPECT_EQ(schedule.DueUtcMs(), clocks.now.utcMs + 30'000);
  }
  {
    SCOPED_TRACE("a task replaced, then cancelled");
    Schedule schedule(zone);
    Clocks clocks;
    EXPECT_FALSE(schedule.Arm(daily, {}, clocks.now).replaced);
    const ScheduleActions second =
        schedule.Arm({.action = TaskAction::ShowReminder, .argument = "D", .count = 540}, {}, clocks.now);
    EXPECT_TRUE(second.replaced);
    EXPECT_EQ(second.kept, KeptChange::Write);
    EXPECT_EQ(ValueOf(second.keptValues, kept_key::kArgument), "\"D\"");
    const ScheduleActions cancelled = schedule.Cancel();
    EXPECT_EQ(cancelled.kept, KeptChange::Remove);
    EXPECT_FALSE(schedule.Running());
    EXPECT_FALSE(schedule.CarriedOut());
    // The second cancel finds nothing to remove, so it must not ask for another change of the
    // section.
    EXPECT_EQ(schedule.Cancel().kept, KeptChange::None) << "nothing runs, nothing is kept";
  }
  {
    SCOPED_TRACE("a task the file cannot hold runs, and an older kept task goes");
    Schedule schedule(zone);
    Clocks clocks;
    const ScheduleActions armed = schedule.Arm({.action = TaskAction::ShowReminder, .argument = "x", .count = 60},
                                               {.keepable = false}, clocks.now);
    // The removal is asked for even though this schedule had no task before, so an entry left in
    // the section cannot be mistaken for the task now running.
    EXPECT_EQ(armed.kept, KeptChange::Remove);
    EXPECT_TRUE(schedule.Running());
  }
}

// Resume either takes up a kept task whose instant lies ahead or reports it as missed; it does not
// carry it out late. A missed daily task goes on with its next day, a missed one-off task is
// dropped.
TEST(Schedule, AtStartAKeptTaskIsArmedForItsOwnInstantOrToldAsMissed) {
  UtcZone zone;
  const KeptTask oneOff{
      .action = TaskAction::ShowReminder, .argument = "a", .dueUtc = ParseUtcText("2026-12-14T12:10:00Z").value()};
  const KeptTask daily{.action = TaskAction::ShutDown,
                       .dueUtc = ParseUtcText("2026-12-14T11:00:00Z").value(),
                       .clockTime = true,
                       .daily = true,
                       .timeOfDay = "11:00:00"};
  struct Row {
    const char* name;
    std::optional<KeptTask> kept;
    // The 600 of the missed one-off task brings the clocks exactly to its second, 12:10:00. The
    // 250 ms added below put it just past the instant, and even that counts as missed.
    int64_t nowShift;  // seconds after 12:00:00
    KeptChange change;
    bool running;
    const char* due;  // when running
    const char* missed;
    const char* resumed;
  };
  const Row rows[] = {
      {"none kept, or not readable", std::nullopt, 0, KeptChange::Remove, false, nullptr, nullptr, nullptr},
      {"still ahead: its own instant, the file as it is", oneOff, 0, KeptChange::None, true, "2026-12-14T12:10:00Z",
       nullptr, "已恢复任务：消息提醒 12:10:00"},
      {"a one-off task missed", oneOff, 600, KeptChange::Remove, false, nullptr,
       "已错过 2026/12/14 12:10:00 的任务：消息提醒", nullptr},
      {"a daily task missed: its next day", daily, 0, KeptChange::Write, true, "2026-12-15T11:00:00Z",
       "已错过 2026/12/14 11:00:00 的任务：关闭计算机", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Schedule schedule(zone);
    Clocks clocks;
    clocks.Run(row.nowShift * 1000 + 250);
    const ScheduleActions actions = schedule.Resume(row.kept, false, clocks.now);
    EXPECT_EQ(actions.kept, row.change);
    EXPECT_FALSE(actions.carryOut);
    EXPECT_EQ(schedule.Running(), row.running);
    if (row.due) {
      EXPECT_EQ(schedule.DueUtcMs(), UtcMs(row.due));
    }
    // Among these rows the only write belongs to the missed daily task, whose row names an
    // instant, so the pointer compared here is not null.
    if (row.change == KeptChange::Write) {
      EXPECT_EQ(ValueOf(actions.keptValues, kept_key::kDue), row.due);
    }
    // A null pointer stands for no text. It must become nullopt before a string is built, since
    // building one from a null pointer is undefined.
    EXPECT_EQ(actions.missedText, row.missed ? std::optional<std::string>(row.missed) : std::nullopt);
    EXPECT_EQ(actions.resumedText, row.resumed ? std::optional<std::string>(row.resumed) : std::nullopt);
  }
}

}  // namespace
}  // namespace tovrek::scheduler
