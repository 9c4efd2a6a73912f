/*
 * Drives the rules that wait for programs to end, the network to fall quiet or the processor to
 * idle, using made-up readings instead of a live machine. A test moves a pair of tick counters
 * forward, hands the rule the new time with its counters, and compares the state returned last:
 * whether the condition is held, and its status text. The rules keep the previous reading and the
 * quiet time so far, so the order of the readings matters. Separate tests cover the condition
 * definitions: their limits, program names, summaries and defaults.
 */
#include "scheduler/conditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tovrek::scheduler {
namespace {

using system::InterfaceCounter;
using system::ProcessorTimes;

// A recorded reading: the tick counters as they moved since the one before (awake and asleep).
struct Step {
  uint64_t awakeMs;   // the machine awake
  uint64_t asleepMs;  // the machine asleep (only the monotonic counter moves)
};

// The gap between the two counters grows by exactly the time slept, which is how a rule can tell a
// sleep from a long wait while awake.
TickTime Advance(TickTime at, Step step) {
  return {at.monotonicMs + step.awakeMs + step.asleepMs, at.awakeMs + step.awakeMs};
}

// ---- 程序结束 ----

TEST(ProgramEndRuleTest, HeldOnceEveryProcessTakenAtArmingHasEnded) {
  struct Row {
    const char* what;
    std::vector<uint32_t> taken;
    std::vector<uint32_t> ended;
    bool held;
    const char* text;
  };
  const Row rows[] = {
      {"two running", {100, 200}, {}, false, "等待：程序结束 backup.exe (2 个进程)"},
      {"one of two ended", {100, 200}, {200}, false, "等待：程序结束 backup.exe (1 个进程)"},
      {"both ended", {100, 200}, {200, 100}, true, "等待：程序结束 backup.exe (0 个进程)"},
      {"one ended twice", {100, 200}, {100, 100}, false, "等待：程序结束 backup.exe (1 个进程)"},
      {"a process never waited for", {100}, {300}, false, "等待：程序结束 backup.exe (1 个进程)"},
      {"the only one", {7}, {7}, true, "等待：程序结束 backup.exe (0 个进程)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ProgramEndRule rule("backup.exe", row.taken);
    // The state before any process has ended, so a row with no endings is checked as well.
    ConditionState state = rule.State();
    for (const uint32_t pid : row.ended) state = rule.Ended(pid);
    EXPECT_EQ(state.held, row.held);
    EXPECT_EQ(state.text, row.text);
  }
}

// ---- 网络空闲 ----

InterfaceCounter Counter(uint64_t id, uint64_t received, uint64_t sent, bool wide = true) {
  return {id, received, sent, wide};
}

struct NetRow {
  const char* what;
  int minutes;
  // In units of 1024 bytes per second, so a limit of 10 means 10,240 bytes.
  int limitKbps;
  // Each reading: the step before it and the counters it found (nullopt: they could not be read).
  std::vector<std::pair<Step, std::optional<std::vector<InterfaceCounter>>>> readings;
  bool held;
  const char* text;
};

// `count` readings a second apart, each moving interface 1 by `bytesPerSecond` (received and sent in halves).
std::vector<std::pair<Step, std::optional<std::vector<InterfaceCounter>>>> Steady(int count, uint64_t bytesPerSecond,
                                                                                  uint64_t start = 1'000'000) {
  // The first reading has nothing to be compared with, so `count` readings give count - 1 seconds
  // of traffic: 181 are needed for 3 minutes. Starting at 1,000,000 instead of zero shows that the
  // total found at first is not taken for traffic.
  std::vector<std::pair<Step, std::optional<std::vector<InterfaceCounter>>>> readings;
  for (int i = 0; i < count; ++i) {
    const uint64_t moved = start + bytesPerSecond * static_cast<uint64_t>(i);
    // Subtracting the half, instead of halving twice, keeps the sum exact when the total is odd.
    readings.push_back({{1000, 0}, std::vector{Counter(1, moved / 2, moved - moved / 2)}});
  }
  return readings;
}

TEST(NetIdleRuleTest, TrafficOverEveryInterfaceAgainstItsLimitForItsMinutes) {
  auto joined = [](auto a, const auto& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The rate is compared before it is rounded for display: 10,239 bytes a second shows as 10.0
  // KB/s and is still below 10, while 10,240 is not. Minutes are rounded down, so 180 readings, or
  // 179 seconds, show as 2. In the burst row, 49 quiet seconds come before the burst and at most
  // 29 after it, which would make a minute if the burst did not break the run.
  const NetRow rows[] = {
      {"one reading: no rate yet", 3, 10, Steady(1, 0), false, "等待：网络空闲 < 10 KB/s，0/3 分钟"},
      {"just below the limit for 3 minutes", 3, 10, Steady(181, 10 * 1024 - 1), true,
       "等待：网络空闲 10.0 KB/s < 10 KB/s，3/3 分钟"},
      {"at the limit: never", 3, 10, Steady(200, 10 * 1024), false, "等待：网络空闲 10.0 KB/s < 10 KB/s，0/3 分钟"},
      {"4.2 KB/s for a minute", 3, 10, Steady(61, 4300), false, "等待：网络空闲 4.2 KB/s < 10 KB/s，1/3 分钟"},
      {"a second short of 3 minutes", 3, 10, Steady(180, 100), false, "等待：网络空闲 0.1 KB/s < 10 KB/s，2/3 分钟"},
      {"a burst ends the quiet run", 1, 10,
       joined(joined(Steady(50, 0),
                     std::vector<std::pair<Step, std::optional<std::vector<InterfaceCounter>>>>{
                         {{1000, 0}, std::vector{Counter(1, 900'000'000, 0)}}}),
              Steady(30, 0, 900'000'000)),
       false, "等待：网络空闲 0.0 KB/s < 10 KB/s，0/1 分钟"},
      {"both interfaces count",
       1,
       10,
       {{{1000, 0}, std::vector{Counter(1, 0, 0), Counter(2, 0, 0)}},
        {{1000, 0}, std::vector{Counter(1, 3072, 3072), Counter(2, 2048, 2048)}}},
       false,
       "等待：网络空闲 10.0 KB/s < 10 KB/s，0/1 分钟"},
      // A 32-bit counter that wrapped past 4 GiB: the bytes across the wrap (2 KiB a second), still quiet.
      {"a 32-bit counter wraps",
       1,
       10,
       {{{1000, 0}, std::vector{Counter(1, 0xFFFF'FC00u, 0, false)}},
        {{1000, 0}, std::vector{Counter(1, 0x400u, 0, false)}}},
       false,
       "等待：网络空闲 2.0 KB/s < 10 KB/s，0/1 分钟"},
      // Reset (the interface came up again): what it counted since, never an overflow of 16 EiB.
      {"a 64-bit counter resets",
       1,
       10,
       {{{1000, 0}, std::vector{Counter(1, 5'000'000'000, 5'000'000'000)}},
        {{1000, 0}, std::vector{Counter(1, 1024, 1024)}}},
       false,
       "等待：网络空闲 2.0 KB/s < 10 KB/s，0/1 分钟"},
      {"a 32-bit counter resets far below",
       1,
       10,
       {{{1000, 0}, std::vector{Counter(1, 2'000'000'000u, 0, false)}},
        {{1000, 0}, std::vector{Counter(1, 51'200, 0, false)}}},
       false,
       "等待：网络空闲 50.0 KB/s < 10 KB/s，0/1 分钟"},
      // An interface that comes up counts from its second reading; one that goes is left out.
      {"an interface comes and goes",
       1,
       10,
       {{{1000, 0}, std::vector{Counter(1, 0, 0)}},
        {{1000, 0}, std::vector{Counter(1, 1024, 0), Counter(9, 777'777'777, 0)}},
        {{1000, 0}, std::vector{Counter(9, 777'777'777 + 3072, 0)}}},
       false,
       "等待：网络空闲 3.0 KB/s < 10 KB/s，0/1 分钟"},
      // A sleep between two readings: no rate across it, the quiet run starts again from the wake.
      {"a sleep starts afresh", 1, 10,
       joined(Steady(59, 0),
              std::vector<std::pair<Step, std::optional<std::vector<InterfaceCounter>>>>{
                  {{1000, 3'600'000}, std::vector{Counter(1, 0, 0)}}, {{1000, 0}, std::vector{Counter(1, 0, 0)}}}),
       false, "等待：网络空闲 0.0 KB/s < 10 KB/s，0/1 分钟"},
      {"counters that cannot be read leave the run", 1, 10,
       joined(Steady(50, 0),
              std::vector<std::pair<Step, std::optional<std::vector<InterfaceCounter>>>>{{{1000, 0}, std::nullopt}}),
       false, "等待：网络空闲 0.0 KB/s < 10 KB/s，0/1 分钟"},
      // Readings further apart than a second, awake: the interval's average, and its length counts.
      {"two readings two minutes apart",
       2,
       10,
       {{{1000, 0}, std::vector{Counter(1, 0, 0)}}, {{120'000, 0}, std::vector{Counter(1, 120 * 1024, 0)}}},
       true,
       "等待：网络空闲 1.0 KB/s < 10 KB/s，2/2 分钟"},
  };
  for (const NetRow& row : rows) {
    SCOPED_TRACE(row.what);
    NetIdleRule rule(row.minutes, row.limitKbps);
    // The counters start 1,000,000 ms apart, as after an earlier sleep. A rule must therefore look
    // at how the gap changes, not at its size.
    TickTime at{5'000'000, 4'000'000};
    ConditionState state = rule.State();
    for (const auto& [step, counters] : row.readings) {
      // The time moves on before the reading is handed over, since a step describes the interval
      // that leads up to its counters.
      at = Advance(at, step);
      state = rule.Reading(at, counters);
    }
    EXPECT_EQ(state.held, row.held);
    EXPECT_EQ(state.text, row.text);
  }
}

// ---- CPU空闲 ----

TEST(CpuIdleRuleTest, ProcessorUseAgainstItsLimitForItsMinutes) {
  // Each second on two processors gives 20,000,000 units of 100 ns; `busyPercent` of them kernel or user.
  auto second = [](ProcessorTimes times, int busyPercent) {
    const uint64_t total = 20'000'000;
    const uint64_t busy = total * static_cast<uint64_t>(busyPercent) / 100;
    times.idle += total - busy;
    times.kernel += total - busy + busy / 2;  // the kernel time includes the idle time
    // The rest after halving, so that kernel and user together grow by exactly the total.
    times.user += busy - busy / 2;
    return times;
  };
  struct Row {
    const char* what;
    int minutes;
    int limit;
    std::vector<int> busy;            // per second, after a first reading
    // Both index lists refer to positions in `busy`, not counting the first reading.
    std::vector<size_t> sleepBefore;  // readings after a sleep of an hour
    std::vector<size_t> resetAt;      // readings whose counters start again from zero
    bool held;
    const char* text;
  };
  // The limit is exclusive: 9% counts and 10% does not. With a sleep at index 40 the run breaks
  // into 40 and 29 seconds, neither of them a minute. A reset at index 30 loses just its own
  // second: 60 values give 59 seconds and fall short, while 62 give 61 and are enough, which they
  // would not be if the run began again.
  const Row rows[] = {
      {"first reading only", 3, 10, {}, {}, {}, false, "等待：CPU空闲 < 10%，0/3 分钟"},
      {"3% for 3 minutes", 3, 10, std::vector<int>(180, 3), {}, {}, true, "等待：CPU空闲 3.0% < 10%，3/3 分钟"},
      {"just below for a minute", 1, 10, std::vector<int>(60, 9), {}, {}, true, "等待：CPU空闲 9.0% < 10%，1/1 分钟"},
      {"at the limit: never", 1, 10, std::vector<int>(100, 10), {}, {}, false, "等待：CPU空闲 10.0% < 10%，0/1 分钟"},
      {"busy", 3, 10, std::vector<int>(30, 85), {}, {}, false, "等待：CPU空闲 85.0% < 10%，0/3 分钟"},
      {"a sleep starts afresh", 1, 10, std::vector<int>(70, 1), {40}, {}, false, "等待：CPU空闲 1.0% < 10%，0/1 分钟"},
      {"a reset gives no value, the run goes on",
       1,
       10,
       std::vector<int>(60, 1),
       {},
       {30},
       false,
       "等待：CPU空闲 1.0% < 10%，0/1 分钟"},
      {"a reset, then enough", 1, 10, std::vector<int>(62, 1), {}, {30}, true, "等待：CPU空闲 1.0% < 10%，1/1 分钟"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CpuIdleRule rule(row.minutes, row.limit);
    TickTime at{5'000'000, 4'000'000};
    ProcessorTimes times{123'000'000, 456'000'000, 78'000'000};
    // This reading is the starting point, so 180 values in `busy` make 180 full seconds.
    ConditionState state = rule.Reading(at, times);
    for (size_t i = 0; i < row.busy.size(); ++i) {
      const bool slept = std::find(row.sleepBefore.begin(), row.sleepBefore.end(), i) != row.sleepBefore.end();
      // Cleared before the second is added, so the reading holds a single second's time and lies
      // below the one before it.
      if (std::find(row.resetAt.begin(), row.resetAt.end(), i) != row.resetAt.end()) times = {};
      at = Advance(at, {1000, slept ? 3'600'000u : 0u});
      times = second(times, row.busy[i]);
      state = rule.Reading(at, times);
    }
    EXPECT_EQ(state.held, row.held);
    EXPECT_EQ(state.text, row.text);
  }
}

// ---- the conditions as defined ----

TEST(ConditionTest, FaultsOfTheNumbersAndTheProgramName) {
  struct Row {
    Condition condition;
    const char* fault;  // nullptr: none
  };
  // Minutes run from 1 to 1440, which is one day. The limit has its own range per kind: 1 to
  // 1,000,000 for the network and 1 to 99 for the processor. Waiting for a program uses neither
  // number, so zeros are accepted there. A name made of blanks gets the same message as an empty
  // one.
  const Row rows[] = {
      {{ConditionKind::Idle, 1, 0, ""}, nullptr},
      {{ConditionKind::Idle, 1440, 0, ""}, nullptr},
      {{ConditionKind::Idle, 0, 0, ""}, "请输入一个1到1440以内的分钟数！"},
      {{ConditionKind::Idle, 1441, 0, ""}, "请输入一个1到1440以内的分钟数！"},
      {{ConditionKind::NetIdle, 3, 10, ""}, nullptr},
      {{ConditionKind::NetIdle, 3, 0, ""}, "请输入一个1到1000000以内的流量（KB/s）！"},
      {{ConditionKind::NetIdle, 3, 1'000'001, ""}, "请输入一个1到1000000以内的流量（KB/s）！"},
      {{ConditionKind::NetIdle, -1, 10, ""}, "请输入一个1到1440以内的分钟数！"},
      {{ConditionKind::CpuIdle, 3, 99, ""}, nullptr},
      {{ConditionKind::CpuIdle, 3, 100, ""}, "请输入一个1到99以内的百分数！"},
      {{ConditionKind::CpuIdle, 3, 0, ""}, "请输入一个1到99以内的百分数！"},
      {{ConditionKind::ProgramEnd, 0, 0, "backup.exe"}, nullptr},
      {{ConditionKind::ProgramEnd, 0, 0, "备份工具.exe"}, nullptr},
      {{ConditionKind::ProgramEnd, 0, 0, ""}, "请输入要等待结束的程序名（如 backup.exe）"},
      {{ConditionKind::ProgramEnd, 0, 0, "   "}, "请输入要等待结束的程序名（如 backup.exe）"},
      {{ConditionKind::ProgramEnd, 0, 0, "C:\\Tools\\backup.exe"},
       "程序名应为文件名（如 backup.exe），不能含有路径或字符 \\ / : * ? \" < > |"},
      {{ConditionKind::ProgramEnd, 0, 0, "back?up.exe"},
       "程序名应为文件名（如 backup.exe），不能含有路径或字符 \\ / : * ? \" < > |"},
      {{ConditionKind::ProgramEnd, 0, 0, "backup.exe."}, "程序名不能以点或空格结尾：backup.exe."},
      {{ConditionKind::ProgramEnd, 0, 0, std::string(256, 'a')}, "程序名过长：至多 255 个字符"},
      {{ConditionKind::ProgramEnd, 0, 0, "\xFF.exe"}, "程序名不是有效的文字"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.condition.program + " " + std::to_string(row.condition.minutes));
    const std::optional<std::string> fault = ConditionFault(row.condition);
    if (row.fault) {
      EXPECT_EQ(fault.value_or("(none)"), row.fault);
    } else {
      EXPECT_EQ(fault, std::nullopt);
    }
  }
}

// A typed name loses its outer blanks and gets .exe if it has no extension, but an empty name
// stays empty and does not become ".exe". The comparison ignores case and takes the whole name, so
// a shorter beginning does not match.
TEST(ConditionTest, ProgramNamesAsTypedAndAsFound) {
  EXPECT_EQ(ProgramFileName(" backup "), "backup.exe");
  EXPECT_EQ(ProgramFileName("backup.exe"), "backup.exe");
  EXPECT_EQ(ProgramFileName("tool.com"), "tool.com");
  EXPECT_EQ(ProgramFileName(""), "");
  EXPECT_TRUE(SameProgramName("BACKUP.EXE", "backup.exe"));
  EXPECT_FALSE(SameProgramName("backup2.exe", "backup.exe"));
  EXPECT_FALSE(SameProgramName("backup.ex", "backup.exe"));
}

// The defaults are checked through their summary texts, so a change to either a default number or
// the wording shows up here.
TEST(ConditionTest, SummariesAndDefaults) {
  EXPECT_EQ(ConditionSummary(DefaultCondition(ConditionKind::Idle)), "无人操作 30 分钟");
  EXPECT_EQ(ConditionSummary({ConditionKind::ProgramEnd, 0, 0, "backup.exe"}), "程序结束 backup.exe");
  EXPECT_EQ(ConditionSummary(DefaultCondition(ConditionKind::NetIdle)), "网络空闲 < 10 KB/s 3 分钟");
  EXPECT_EQ(ConditionSummary(DefaultCondition(ConditionKind::CpuIdle)), "CPU空闲 < 10% 3 分钟");
}

}  // namespace
}  // namespace tovrek::scheduler
