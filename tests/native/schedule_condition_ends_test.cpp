// A task that waits for a condition, as it meets the task history, a postponement and the reminder again: what
// each event reports of it and what it does to the running task.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fixed_zones.h"
#include "schedule_clocks.h"
#include "scheduler/schedule.h"
#include "scheduler/task_history.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

constexpr int64_t kStartMs = 1'797'249'600'000;  // 2026-12-14 12:00:00 UTC, where the clocks start

TaskDefinition IdleTask(TaskAction action, const char* argument = "") {
  return {.action = action, .argument = argument, .condition = Condition{ConditionKind::Idle, 30, 0, ""}};
}

// The condition held: no input for the 30 minutes asked.
ScheduleActions Held(Schedule& schedule, const Clocks& clocks) {
  return schedule.Reading({.at = clocks.now.tick, .tickCount = 10'000'000, .lastInputTick = 10'000'000 - 1'800'000},
                          clocks.now);
}

TEST(ScheduleConditionEnds, EachEndSaysWhatTheTaskWaitedFor) {
  struct Row {
    const char* what;
    TaskAction action;
    const char* argument;
    std::optional<TaskEnd> (*run)(Schedule&, Clocks&);
    const char* line;  // the history's line for the end reported, at the clock's time then
  };
  const Row rows[] = {
      {"carried out when it held", TaskAction::ShowReminder, "喝水",
       [](Schedule& s, Clocks& c) {
         c.Run(60'000);
         return Held(s, c).ended;
       },
       "2026-12-14 12:01:00  消息提醒 无人操作 30 分钟 「喝水」  已执行"},
      {"cancelled while it waited", TaskAction::ShutDown, "",
       [](Schedule& s, Clocks& c) {
         c.Run(5000);
         return s.Cancel().ended;
       },
       "2026-12-14 12:00:05  关闭计算机 无人操作 30 分钟  已取消（任务面板）"},
      {"replaced while it waited", TaskAction::ShutDown, "",
       [](Schedule& s, Clocks& c) { return s.Arm({.action = TaskAction::Restart, .count = 600}, {}, c.now).ended; },
       "2026-12-14 12:00:00  关闭计算机 无人操作 30 分钟  已取代（新任务：重启计算机 12:10:00）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    UtcZone zone;
    Schedule schedule(zone);
    Clocks clocks;
    schedule.Arm(IdleTask(row.action, row.argument), {.warningOn = true}, clocks.now);
    EXPECT_TRUE(schedule.Kept()) << "kept over a restart, so a quit writes no line for it";
    const std::optional<TaskEnd> ended = row.run(schedule, clocks);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(HistoryLine(*ended, clocks.now.utcMs, zone), row.line);
  }
}

TEST(ScheduleConditionEnds, OnlyAConditionThatHeldHasAnInstantToPostpone) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  schedule.Arm(IdleTask(TaskAction::ShutDown), {.warningOn = true}, clocks.now);

  // Waiting: nothing moves, nothing is written, it waits on.
  const ScheduleActions waiting = schedule.Postpone(10, clocks.now);
  EXPECT_FALSE(waiting.ended.has_value());
  EXPECT_EQ(waiting.kept, KeptChange::None);
  EXPECT_FALSE(waiting.changed);
  EXPECT_TRUE(schedule.Awaiting());

  // Held: the warning opens for the shutdown 30 s later; "推迟10分钟" moves that instant ten minutes on.
  clocks.Run(1000);
  ASSERT_TRUE(Held(schedule, clocks).openWarning);
  clocks.Run(5000);
  const ScheduleActions postponed = schedule.Postpone(10, clocks.now);
  ASSERT_TRUE(postponed.ended.has_value());
  EXPECT_EQ(postponed.ended->ending, TaskEnding::Postponed);
  EXPECT_EQ(postponed.ended->postponedToUtcMs, kStartMs + 31'000 + 600'000);
  EXPECT_TRUE(postponed.closeWarning);
  EXPECT_EQ(postponed.kept, KeptChange::Write) << "the new instant is kept as a delay's would be";
  EXPECT_FALSE(schedule.Awaiting());
  EXPECT_FALSE(schedule.Task().condition.has_value());
  EXPECT_EQ(schedule.DueUtcMs(), kStartMs + 631'000);

  // Nothing until the warning 30 s before the new instant, then the shutdown at it.
  std::vector<int64_t> warnedAt, carriedAt;
  for (int second = 0; second < 700; ++second) {
    clocks.Run(1000);
    const ScheduleActions tick = schedule.Tick(clocks.now);
    if (tick.openWarning) warnedAt.push_back(clocks.now.utcMs - kStartMs);
    if (tick.carryOut) carriedAt.push_back(clocks.now.utcMs - kStartMs);
  }
  EXPECT_EQ(warnedAt, std::vector<int64_t>{601'000});
  EXPECT_EQ(carriedAt, std::vector<int64_t>{631'000});
}

TEST(ScheduleConditionEnds, AReminderThatWaitedForAConditionComesAgainAfterTheMinutes) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  schedule.Arm(IdleTask(TaskAction::ShowReminder, "喝水"), {}, clocks.now);
  clocks.Run(1000);
  ASSERT_TRUE(Held(schedule, clocks).carryOut.has_value());
  ASSERT_FALSE(schedule.Running());
  const ScheduleActions again = schedule.RemindAgain(10, clocks.now);
  EXPECT_TRUE(again.changed);
  EXPECT_TRUE(schedule.Running());
  EXPECT_FALSE(schedule.Awaiting()) << "the idle minutes are not waited for again";
  EXPECT_EQ(schedule.DueUtcMs(), kStartMs + 601'000);
  EXPECT_EQ(schedule.Task().argument, "喝水");
}

}  // namespace
}  // namespace tovrek::scheduler
