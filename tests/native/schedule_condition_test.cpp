#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixed_zones.h"
#include "schedule_clocks.h"
#include "scheduler/civil_time.h"
#include "scheduler/kept_condition.h"
#include "scheduler/schedule.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

std::map<std::string, std::string> AsMap(const KeptValues& values) {
  std::map<std::string, std::string> map;
  for (const auto& [key, value] : values) map[std::string(key)] = value;
  return map;
}

TaskDefinition IdleTask(TaskAction action, int minutes) {
  return {.action = action, .condition = Condition{ConditionKind::Idle, minutes, 0, ""}};
}

// An idle reading `idleMs` after the last input.
ConditionReading IdleFor(const Clocks& clocks, uint32_t idleMs) {
  return {.at = clocks.now.tick, .tickCount = 10'000'000, .lastInputTick = 10'000'000 - idleMs};
}

TEST(ScheduleConditionTest, WhenTheConditionHoldsTheTaskRunsAsADueTaskDoes) {
  struct Row {
    const char* what;
    TaskAction action;
    bool warningOn;
    bool carriedAtOnce;  // else the warning first, then 30 s
  };
  const Row rows[] = {
      {"a power action with the warning on", TaskAction::ShutDown, true, false},
      {"sleep with the warning on", TaskAction::Sleep, true, false},
      {"a power action, warning off", TaskAction::Restart, false, true},
      {"a reminder", TaskAction::ShowReminder, true, true},
      {"the display off", TaskAction::DisplayOff, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    UtcZone zone;
    Schedule schedule(zone);
    Clocks clocks;
    const ScheduleActions armed = schedule.Arm(IdleTask(row.action, 30), {.warningOn = row.warningOn}, clocks.now);
    EXPECT_TRUE(schedule.Running());
    EXPECT_TRUE(schedule.Awaiting());
    EXPECT_TRUE(schedule.AwaitsReadings());
    EXPECT_EQ(armed.kept, KeptChange::Write);
    EXPECT_FALSE(armed.aimInMs.has_value());
    EXPECT_EQ(schedule.SecondsLeft(clocks.now.tick), std::nullopt);
    EXPECT_EQ(schedule.When(), "等待：无人操作 0/30 分钟");

    clocks.Run(1000);
    ScheduleActions actions = schedule.Reading(IdleFor(clocks, 12 * 60'000 + 500), clocks.now);
    EXPECT_TRUE(actions.changed);
    EXPECT_FALSE(actions.carryOut.has_value());
    EXPECT_EQ(schedule.When(), "等待：无人操作 12/30 分钟");
    clocks.Run(1000);
    actions = schedule.Reading(IdleFor(clocks, 12 * 60'000 + 1500), clocks.now);
    EXPECT_FALSE(actions.changed);  // the same text: nothing to draw again
    // A tick of the second timer while it waits does nothing.
    actions = schedule.Tick(clocks.now);
    EXPECT_FALSE(actions.carryOut || actions.openWarning || actions.changed);

    clocks.Run(1000);
    actions = schedule.Reading(IdleFor(clocks, 30 * 60'000), clocks.now);
    EXPECT_FALSE(schedule.Awaiting());
    if (row.carriedAtOnce) {
      ASSERT_TRUE(actions.carryOut.has_value());
      EXPECT_EQ(actions.carryOut->action, row.action);
      EXPECT_EQ(actions.kept, KeptChange::Remove);
      EXPECT_FALSE(schedule.Running());
      EXPECT_TRUE(schedule.CarriedOut());
      continue;
    }
    EXPECT_TRUE(actions.openWarning);
    EXPECT_FALSE(actions.carryOut.has_value());
    EXPECT_EQ(schedule.SecondsLeft(clocks.now.tick), 30);
    // The 30 s on the second timer, the warning not opened a second time.
    std::optional<TaskDefinition> carried;
    int warnings = 0;
    for (int second = 1; second <= 31 && !carried; ++second) {
      clocks.Run(1000);
      const ScheduleActions tick = schedule.Tick(clocks.now);
      warnings += tick.openWarning ? 1 : 0;
      carried = tick.carryOut;
      if (carried) {
        EXPECT_EQ(second, 30);
      }
    }
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(warnings, 0);
    EXPECT_FALSE(schedule.Running());
  }
}

TEST(ScheduleConditionTest, TheWarningsCancelStopsTheTask) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  schedule.Arm(IdleTask(TaskAction::ShutDown, 1), {.warningOn = true}, clocks.now);
  clocks.Run(1000);
  EXPECT_TRUE(schedule.Reading(IdleFor(clocks, 60'000), clocks.now).openWarning);
  clocks.Run(5000);
  const ScheduleActions cancelled = schedule.Cancel();
  EXPECT_EQ(cancelled.kept, KeptChange::Remove);
  EXPECT_FALSE(schedule.Running());
  for (int second = 0; second < 40; ++second) {
    clocks.Run(1000);
    EXPECT_FALSE(schedule.Tick(clocks.now).carryOut.has_value());
  }
}

TEST(ScheduleConditionTest, AProgramsEndByItsProcesses) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  const TaskDefinition task{.action = TaskAction::ShowReminder,
                            .argument = "备份完成",
                            .condition = Condition{ConditionKind::ProgramEnd, 0, 0, "backup.exe"}};
  const ScheduleActions armed = schedule.Arm(task, {.processes = {40, 41}}, clocks.now);
  EXPECT_FALSE(schedule.AwaitsReadings());
  EXPECT_EQ(schedule.When(), "等待：程序结束 backup.exe (2 个进程)");
  EXPECT_EQ(AsMap(armed.keptValues), (std::map<std::string, std::string>{{"Action", "5"},
                                                                         {"Argument", "\"备份完成\""},
                                                                         {"Mode", "Condition"},
                                                                         {"Condition", "ProgramEnd"},
                                                                         {"Minutes", "0"},
                                                                         {"Limit", "0"},
                                                                         {"Program", "\"backup.exe\""}}));
  EXPECT_TRUE(schedule.ProcessEnded(41, clocks.now).changed);
  EXPECT_EQ(schedule.When(), "等待：程序结束 backup.exe (1 个进程)");
  EXPECT_FALSE(schedule.ProcessEnded(99, clocks.now).changed);
  const ScheduleActions ended = schedule.ProcessEnded(40, clocks.now);
  ASSERT_TRUE(ended.carryOut.has_value());
  EXPECT_EQ(ended.carryOut->argument, "备份完成");
  EXPECT_FALSE(schedule.Running());
  // Armed when every process had ended already: held at once.
  const ScheduleActions none = schedule.Arm(task, {.processes = {}}, clocks.now);
  EXPECT_TRUE(none.carryOut.has_value());
}

TEST(ScheduleConditionTest, AClockTaskReplacesAWaitingOneAndTheOtherWayRound) {
  UtcZone zone;
  Schedule schedule(zone);
  Clocks clocks;
  schedule.Arm(IdleTask(TaskAction::ShutDown, 5), {}, clocks.now);
  const ScheduleActions delay =
      schedule.Arm({.action = TaskAction::ShowReminder, .argument = "x", .count = 60}, {}, clocks.now);
  EXPECT_TRUE(delay.replaced);
  EXPECT_FALSE(schedule.Awaiting());
  EXPECT_EQ(schedule.SecondsLeft(clocks.now.tick), 60);
  EXPECT_FALSE(schedule.Reading(IdleFor(clocks, 10 * 60'000), clocks.now).carryOut.has_value());
  const ScheduleActions back = schedule.Arm(IdleTask(TaskAction::LogOff, 5), {}, clocks.now);
  EXPECT_TRUE(back.replaced);
  EXPECT_TRUE(schedule.Awaiting());
  for (int second = 0; second < 70; ++second) {
    clocks.Run(1000);
    EXPECT_FALSE(schedule.Tick(clocks.now).carryOut.has_value());  // the delay's countdown is gone
  }
}

TEST(ScheduleConditionTest, ResumedAtStart) {
  struct Row {
    const char* what;
    ConditionKind kind;
    int minutes;
    int limit;
    const char* program;
    bool running;      // a process of the program runs at start
    const char* note;  // the resumed or the missed text
  };
  const Row rows[] = {
      {"idle", ConditionKind::Idle, 30, 0, "", false, "已恢复任务：关闭计算机 无人操作 30 分钟"},
      {"the network", ConditionKind::NetIdle, 3, 10, "", false, "已恢复任务：关闭计算机 网络空闲 < 10 KB/s 3 分钟"},
      {"a program still running", ConditionKind::ProgramEnd, 0, 0, "backup.exe", true,
       "已恢复任务：关闭计算机 程序结束 backup.exe"},
      {"a program no longer running", ConditionKind::ProgramEnd, 0, 0, "backup.exe", false,
       "已错过的任务：关闭计算机（等待结束的程序 backup.exe 已不在运行）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    UtcZone zone;
    Schedule schedule(zone);
    Clocks clocks;
    const std::vector<uint32_t> processes = row.running ? std::vector<uint32_t>{77} : std::vector<uint32_t>{};
    const KeptConditionTask kept{TaskAction::ShutDown, "", {row.kind, row.minutes, row.limit, row.program}};
    const ScheduleActions actions = schedule.ResumeCondition(kept, true, processes, clocks.now);
    const bool waits = row.kind != ConditionKind::ProgramEnd || row.running;
    EXPECT_EQ(schedule.Running(), waits);
    EXPECT_EQ(schedule.Awaiting(), waits);
    EXPECT_FALSE(actions.carryOut.has_value());  // never carried out late
    EXPECT_EQ(actions.kept, waits ? KeptChange::None : KeptChange::Remove);
    EXPECT_EQ(waits ? actions.resumedText.value_or("") : actions.missedText.value_or(""), row.note);
  }
}

TEST(KeptConditionTest, WrittenAndReadBack) {
  const KeptConditionTask tasks[] = {
      {TaskAction::ShutDown, "", {ConditionKind::Idle, 30, 0, ""}},
      {TaskAction::RunProgram, "C:\\a b\\c.exe", {ConditionKind::NetIdle, 3, 10, ""}},
      {TaskAction::Hibernate, "", {ConditionKind::CpuIdle, 1440, 99, ""}},
      {TaskAction::ShowReminder, " 好了 ", {ConditionKind::ProgramEnd, 0, 0, "备份.exe"}},
  };
  for (const KeptConditionTask& task : tasks) {
    SCOPED_TRACE(ConditionSummary(task.condition));
    const std::map<std::string, std::string> values = AsMap(KeptConditionValues(task));
    auto read = [&values](std::string_view key) -> std::optional<std::string> {
      const auto found = values.find(std::string(key));
      if (found == values.end()) return std::nullopt;
      std::string value = found->second;
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    };
    EXPECT_EQ(ReadKeptCondition(read), task);
  }
}

TEST(KeptConditionTest, RefusedSections) {
  const std::map<std::string, std::string> good{{"Action", "0"},       {"Argument", ""},  {"Mode", "Condition"},
                                                {"Condition", "Idle"}, {"Minutes", "30"}, {"Limit", "0"},
                                                {"Program", ""}};
  struct Row {
    const char* key;
    std::optional<std::string> value;  // nullopt: the key missing
  };
  const Row rows[] = {
      {"Mode", "Clock"},       {"Mode", std::nullopt},     {"Action", "10"}, {"Action", "a"},
      {"Condition", "Sleepy"}, {"Condition", "idle"},      {"Minutes", "0"}, {"Minutes", "1441"},
      {"Minutes", "-5"},       {"Minutes", "3.5"},         {"Minutes", ""},  {"Program", "backup.exe"},
      {"Limit", std::nullopt}, {"Argument", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + "=" + row.value.value_or("(missing)"));
    std::map<std::string, std::string> values = good;
    if (row.value) {
      values[row.key] = *row.value;
    } else {
      values.erase(row.key);
    }
    auto read = [&values](std::string_view key) -> std::optional<std::string> {
      const auto found = values.find(std::string(key));
      if (found == values.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(ReadKeptCondition(read), std::nullopt);
  }
  // The good section itself reads.
  auto read = [&good](std::string_view key) -> std::optional<std::string> { return good.at(std::string(key)); };
  EXPECT_TRUE(ReadKeptCondition(read).has_value());
  // A program's end without a program, and a program name the file cannot keep.
  EXPECT_TRUE(KeptConditionValues({TaskAction::ShutDown, "", {ConditionKind::ProgramEnd, 0, 0, ""}}).empty());
  EXPECT_TRUE(KeptConditionValues({TaskAction::ShutDown, "", {ConditionKind::ProgramEnd, 0, 0, std::string(254, 'a')}})
                  .empty());
}

}  // namespace
}  // namespace tovrek::scheduler
