// The countdown as it ticks: each second shown, the warning, the dispatch, late and merged ticks, stalls.
#include "scheduler/countdown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "native/countdown_harness.h"

namespace tovrek::scheduler {
namespace {

using namespace countdown_testing;

TEST(Countdown, SixtySecondPowerTaskShowsEachSecondWarnsAtThirtyAndDispatchesOnTick60) {
  const Trace trace = RunTimely(60, /*power=*/true, /*warningOn=*/true);
  EXPECT_EQ(trace.labels, Descending(59, 1));
  EXPECT_EQ(trace.warningTicks, std::vector<int>{30});
  EXPECT_EQ(trace.warningLabels, std::vector<int64_t>{30});
  EXPECT_EQ(trace.dispatchTicks, std::vector<int>{60});
}

TEST(Countdown, TimelyTicksMatchTheOneTickPerSecondSequence) {
  struct Row {
    const char* name;
    int64_t count;
    bool power;
    bool warningOn;
    std::optional<int> warningTick;  // the tick that shows 30, when a warning is due
  };
  const Row rows[] = {
      {"count 0 dispatches at once", 0, true, true, std::nullopt},
      {"count 1", 1, true, true, std::nullopt},
      {"count 30 never warns", 30, true, true, std::nullopt},
      {"count 31 warns on tick 1", 31, true, true, 1},
      {"count 60", 60, true, true, 30},
      {"count 60, warning setting off", 60, true, false, std::nullopt},
      {"count 60, not a power action", 60, false, true, std::nullopt},
      {"count 60, neither", 60, false, false, std::nullopt},
      {"count 3725", 3725, true, true, 3695},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Trace trace = RunTimely(row.count, row.power, row.warningOn);
    EXPECT_EQ(trace.labels, Descending(row.count - 1, 1));
    EXPECT_EQ(trace.dispatchTicks, std::vector<int>{std::max(static_cast<int>(row.count), 1)});
    if (row.warningTick) {
      EXPECT_EQ(trace.warningTicks, std::vector<int>{*row.warningTick});
      EXPECT_EQ(trace.warningLabels, std::vector<int64_t>{30});
    } else {
      EXPECT_TRUE(trace.warningTicks.empty());
    }
  }
}

TEST(Countdown, StopsAfterTheDispatch) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 2 * 1000, true, true);
  EXPECT_TRUE(countdown.IsRunning());
  clock.Run(1000);
  EXPECT_EQ(countdown.OnTick(clock.Now()).secondsLeft, std::optional<int64_t>(1));
  clock.Run(1000);
  EXPECT_TRUE(countdown.OnTick(clock.Now()).dispatch);
  EXPECT_FALSE(countdown.IsRunning());
  for (int i = 0; i < 5; ++i) {
    clock.Run(1000);
    const Countdown::Tick tick = countdown.OnTick(clock.Now());
    EXPECT_FALSE(tick.dispatch);
    EXPECT_FALSE(tick.openWarning);
    EXPECT_FALSE(tick.secondsLeft.has_value());
  }
}

TEST(Countdown, TimerJitterChangesNeitherTheLabelsNorTheDueInstant) {
  struct Row {
    const char* name;
    int offsets[4];  // offset of tick k from k seconds after arming, cycled
  };
  const Row rows[] = {
      {"4 ms late", {4, 4, 4, 4}},
      {"4 ms early", {-4, -4, -4, -4}},
      {"alternating", {4, -4, 4, -4}},
      {"wandering", {-4, 0, 3, -2}},
      {"far off but under half a second", {450, -450, 499, -499}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    const uint64_t due = clock.monotonicMs + 60'000;
    Countdown countdown;
    countdown.Arm(clock.Now(), 60 * 1000, true, true);
    std::vector<int64_t> periodic;
    for (int k = 1; k <= 64; ++k) periodic.push_back(k * 1000 + row.offsets[k % 4]);
    const Trace trace = Drive(countdown, clock, periodic);
    EXPECT_EQ(Shown(trace.labels), Descending(59, 1));
    EXPECT_EQ(trace.warningTicks, std::vector<int>{30});
    ASSERT_EQ(trace.dispatchTimes.size(), 1u);
    EXPECT_LE(due - trace.dispatchTimes[0], static_cast<uint64_t>(Countdown::kDueToleranceMs));
    EXPECT_LE(trace.dispatchTimes[0], due + 4) << "no later than the periodic tick's own lateness";
  }
}

TEST(Countdown, LateAndMergedTicksNeverMakeALongTaskLate) {
  constexpr int64_t kCount = 17940;  // 299 minutes
  struct Row {
    const char* name;
    int slackCycle;   // each period is 1000 + (k mod slackCycle) ms
    int mergeEvery;   // every this many ticks, the next few are merged into one
    int mergedTicks;  // how many periods a merge swallows
  };
  const Row rows[] = {
      {"slack up to 15 ms", 16, 0, 0},
      {"slack up to 30 ms", 31, 0, 0},
      {"slack and 5 merged ticks every 10 minutes", 16, 600, 5},
      {"slack and 2 merged ticks every 7 ticks", 16, 7, 2},
      {"every second tick merged", 1, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    const uint64_t armedAt = clock.monotonicMs;
    const uint64_t due = armedAt + kCount * 1000;
    std::vector<int64_t> periodic;
    int64_t at = 0;
    for (int k = 1; at < (kCount + 10) * 1000; ++k) {
      int periods = 1;
      if (row.mergeEvery > 0 && k % row.mergeEvery == 0) periods = row.mergedTicks;
      for (int p = 0; p < periods; ++p) at += 1000 + k % row.slackCycle;
      periodic.push_back(at);
    }
    Countdown countdown;
    countdown.Arm(clock.Now(), kCount * 1000, true, true);
    const Trace trace = Drive(countdown, clock, periodic);
    // The label follows the true time left, and never goes back up.
    const std::vector<int64_t> shown = Shown(trace.labels);
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    EXPECT_GE(shown.back(), 1) << "no 0 is shown before the dispatch";
    EXPECT_LE(shown.back(), std::max(row.mergedTicks, 1)) << "the last label came within the last period";
    ASSERT_EQ(trace.dispatchTimes.size(), 1u);
    const int64_t lateness = static_cast<int64_t>(trace.dispatchTimes[0] - due);
    EXPECT_LE(lateness, 0) << "the aimed tick comes at the due instant";
    EXPECT_GE(lateness, -Countdown::kDueToleranceMs);
    EXPECT_EQ(trace.warningTicks.size(), 1u);
    ASSERT_FALSE(trace.warningLabels.empty());
    EXPECT_LE(trace.warningLabels[0], 30);
    EXPECT_GE(trace.warningLabels[0], 30 - std::max(row.mergedTicks, 1));
  }
}

TEST(Countdown, AMergedTickShowsTheTrueSecondsLeft) {
  const FakeClock start;
  FakeClock clock = start;
  Countdown countdown;
  countdown.Arm(clock.Now(), 60 * 1000, true, true);
  for (int k = 1; k <= 10; ++k) {
    clock.Run(1000);
    EXPECT_EQ(countdown.OnTick(clock.Now()).secondsLeft, std::optional<int64_t>(60 - k));
  }
  clock.Run(5000);  // four ticks merged into the fifth
  const Countdown::Tick merged = countdown.OnTick(clock.Now());
  EXPECT_EQ(merged.secondsLeft, std::optional<int64_t>(45));
  EXPECT_FALSE(merged.openWarning);
}

TEST(Countdown, AMergedTickThatSkipsThirtyOpensTheWarningOnce) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 60 * 1000, true, true);
  for (int k = 1; k <= 28; ++k) {  // shows 59 .. 32
    clock.Run(1000);
    ASSERT_FALSE(countdown.OnTick(clock.Now()).openWarning);
  }
  clock.Run(4000);  // 31 and 30 are never shown
  const Countdown::Tick late = countdown.OnTick(clock.Now());
  EXPECT_EQ(late.secondsLeft, std::optional<int64_t>(28));
  EXPECT_TRUE(late.openWarning);
  int laterWarnings = 0;
  for (int k = 0; k < 30 && countdown.IsRunning(); ++k) {
    clock.Run(1000);
    laterWarnings += countdown.OnTick(clock.Now()).openWarning ? 1 : 0;
  }
  EXPECT_EQ(laterWarnings, 0);
}

TEST(Countdown, AStallWithoutSleepDispatchesOnTheFirstTickAfterTheDueInstant) {
  struct Row {
    const char* name;
    bool power;
    bool warningOn;
  };
  const Row rows[] = {{"power action", true, true}, {"reminder", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    Countdown countdown;
    countdown.Arm(clock.Now(), 10 * 1000, row.power, row.warningOn);
    clock.Run(1000);
    EXPECT_EQ(countdown.OnTick(clock.Now()).secondsLeft, std::optional<int64_t>(9));
    clock.Run(20000);  // the message loop was blocked for 20 s, the machine awake
    const Countdown::Tick tick = countdown.OnTick(clock.Now());
    EXPECT_TRUE(tick.dispatch);
    EXPECT_FALSE(tick.openWarning);
    EXPECT_FALSE(countdown.IsRunning());
  }
}

TEST(Countdown, AStallEndingBeforeTheDueInstantOnlyShowsTheTimeLeft) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 120 * 1000, true, true);
  clock.Run(1000);
  countdown.OnTick(clock.Now());
  clock.Run(20000);
  const Countdown::Tick tick = countdown.OnTick(clock.Now());
  EXPECT_EQ(tick.secondsLeft, std::optional<int64_t>(99));
  EXPECT_FALSE(tick.dispatch);
}
}  // namespace
}  // namespace tovrek::scheduler
