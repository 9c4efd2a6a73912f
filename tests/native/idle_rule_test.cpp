#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheduler/conditions.h"

namespace tovrek::scheduler {
namespace {

// A recorded reading: the tick counters as they moved since the one before (awake and asleep).
struct Step {
  uint64_t awakeMs;   // the machine awake
  uint64_t asleepMs;  // the machine asleep (only the monotonic counter moves)
};

TickTime Advance(TickTime at, Step step) {
  return {at.monotonicMs + step.awakeMs + step.asleepMs, at.awakeMs + step.awakeMs};
}

// ---- 无人操作 ----

struct IdleRow {
  const char* what;
  int minutes;
  std::vector<Step> steps;          // before each reading
  std::vector<uint32_t> ticks;      // GetTickCount at each reading
  std::vector<uint32_t> lastInput;  // GetLastInputInfo's tick at each reading
  bool held;                        // after the last reading
  const char* text;
};

TEST(IdleRuleTest, TheTimeSinceTheLastInputAgainstItsMinutes) {
  constexpr uint32_t kMinute = 60'000;
  const IdleRow rows[] = {
      {"input a moment ago", 30, {{0, 0}}, {1'000'000}, {999'000}, false, "等待：无人操作 0/30 分钟"},
      {"12 minutes of 30", 30, {{0, 0}}, {1'000'000 + 12 * kMinute}, {1'000'000}, false, "等待：无人操作 12/30 分钟"},
      {"a second short of 30", 30, {{0, 0}}, {30 * kMinute - 1000 + 5000}, {5000}, false, "等待：无人操作 29/30 分钟"},
      {"30 minutes exactly", 30, {{0, 0}}, {30 * kMinute + 5000}, {5000}, true, "等待：无人操作 30/30 分钟"},
      {"one minute", 1, {{0, 0}, {1000, 0}}, {100'000, 160'000}, {100'000, 100'000}, true, "等待：无人操作 1/1 分钟"},
      // 32-bit tick counts wrap every 49.7 days: the last input before the wrap, now after it.
      {"across the wrap, 2 of 5", 5, {{0, 0}}, {60'000}, {0xFFFF'FFFFu - 60'000 + 1}, false, "等待：无人操作 2/5 分钟"},
      {"across the wrap, held", 5, {{0, 0}}, {200'000}, {0xFFFF'FFFFu - 100'000 + 1}, true, "等待：无人操作 5/5 分钟"},
      {"both after the wrap", 5, {{0, 0}}, {400'000}, {100'000}, true, "等待：无人操作 5/5 分钟"},
      // Read a moment apart, the last input may be later than the tick count: an input just now, never 49 days.
      {"input read after the tick count", 1, {{0, 0}}, {1'000'000}, {1'000'016}, false, "等待：无人操作 0/1 分钟"},
      {"input after the wrap, tick before", 1, {{0, 0}}, {0xFFFF'FFF0u}, {0x10u}, false, "等待：无人操作 0/1 分钟"},
      // A sleep of an hour without input: the idle minutes count from the wake.
      {"woken, no input since before the sleep",
       30,
       {{0, 0}, {1000, 3'600'000}, {120'000, 0}},
       {1'000'000, 4'601'000, 4'721'000},
       {990'000, 990'000, 990'000},
       false,
       "等待：无人操作 2/30 分钟"},
      {"woken, 30 minutes awake after",
       30,
       {{0, 0}, {1000, 3'600'000}, {30 * kMinute, 0}},
       {1'000'000, 4'601'000, 4'601'000 + 30 * kMinute},
       {990'000, 990'000, 990'000},
       true,
       "等待：无人操作 30/30 分钟"},
      {"input after the wake counts from the input",
       30,
       {{0, 0}, {1000, 3'600'000}, {600'000, 0}},
       {1'000'000, 4'601'000, 5'201'000},
       {990'000, 990'000, 4'900'000},
       false,
       "等待：无人操作 5/30 分钟"},
      {"no sleep: a late reading keeps the count",
       30,
       {{0, 0}, {40 * kMinute, 0}},
       {1'000'000, 1'000'000 + 40 * kMinute},
       {1'000'000, 1'000'000},
       true,
       "等待：无人操作 30/30 分钟"},
  };
  for (const IdleRow& row : rows) {
    SCOPED_TRACE(row.what);
    IdleRule rule(row.minutes);
    TickTime at{5'000'000, 4'000'000};
    ConditionState state;
    for (size_t i = 0; i < row.ticks.size(); ++i) {
      at = Advance(at, row.steps[i]);
      state = rule.Reading(at, row.ticks[i], row.lastInput[i]);
    }
    EXPECT_EQ(state.held, row.held);
    EXPECT_EQ(state.text, row.text);
  }
}

// Without input the idle time grows as time passes: the next reading is due at its next whole minute or at the
// limit, whichever comes first, at least a second and at most a minute away.
TEST(IdleRuleTest, TheNextReadingWhenSomethingCanChange) {
  struct Row {
    int minutes;
    uint32_t minuteMs;
    uint32_t idleMs;
    uint32_t nextMs;
  };
  const Row rows[] = {
      {30, 60'000, 0, 60'000},       {30, 60'000, 20'000, 40'000}, {30, 60'000, 12 * 60'000 + 59'500, 1000},
      {1, 60'000, 59'000, 1000},     {1, 60'000, 60'000, 60'000},  {2, 60'000, 90'000, 30'000},
      {1440, 60'000, 1'000, 59'000}, {1, 1500, 0, 1500},           {1, 1500, 1200, 1000},
      {3, 1500, 1600, 1400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.minutes) + " min of " + std::to_string(row.minuteMs) + " ms, idle " +
                 std::to_string(row.idleMs));
    IdleRule rule(row.minutes, row.minuteMs);
    rule.Reading({5'000'000, 4'000'000}, 10'000'000, 10'000'000 - row.idleMs);
    EXPECT_EQ(rule.NextReadingMs(), row.nextMs);
  }
  EXPECT_EQ(ConditionWatch(DefaultCondition(ConditionKind::NetIdle), {}).NextReadingMs(), 5000u);
  EXPECT_EQ(ConditionWatch(DefaultCondition(ConditionKind::CpuIdle), {}).NextReadingMs(), 5000u);
  EXPECT_EQ(ConditionWatch({ConditionKind::ProgramEnd, 0, 0, "a.exe"}, {}).NextReadingMs(), std::nullopt);
  // A short minute for a test's real wait: 1.5 s of no input holds a one-minute rule.
  IdleRule shortMinute(1, 1500);
  EXPECT_TRUE(shortMinute.Reading({5'000'000, 4'000'000}, 10'000'000, 10'000'000 - 1500).held);
}

}  // namespace
}  // namespace tovrek::scheduler
