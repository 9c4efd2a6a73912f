#include "scheduler/countdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tovrek::scheduler {
namespace {

// A controlled pair of clocks: awake time passes only while the machine runs.
struct FakeClock {
  uint64_t monotonicMs = 5'000'000;  // an arbitrary start, as after some uptime
  uint64_t awakeMs = 4'000'000;

  TickTime Now() const { return {monotonicMs, awakeMs}; }
  void Run(int64_t ms) {
    monotonicMs += static_cast<uint64_t>(ms);
    awakeMs += static_cast<uint64_t>(ms);
  }
  void Sleep(int64_t ms) { monotonicMs += static_cast<uint64_t>(ms); }
};

// What a countdown did over a run of ticks.
struct Trace {
  std::vector<int64_t> labels;          // every secondsLeft shown, in order
  std::vector<int> warningTicks;        // 1-based indexes of ticks that opened the warning
  std::vector<int64_t> warningLabels;   // secondsLeft shown by those ticks
  std::vector<int> dispatchTicks;       // 1-based indexes of ticks that dispatched
  std::vector<uint64_t> dispatchTimes;  // monotonic ms of those ticks
  int ticks = 0;

  void Record(const Countdown::Tick& tick, uint64_t at) {
    ++ticks;
    if (tick.secondsLeft) labels.push_back(*tick.secondsLeft);
    if (tick.openWarning) {
      warningTicks.push_back(ticks);
      warningLabels.push_back(tick.secondsLeft.value_or(-1));
    }
    if (tick.dispatch) {
      dispatchTicks.push_back(ticks);
      dispatchTimes.push_back(at);
      EXPECT_FALSE(tick.secondsLeft.has_value()) << "a dispatching tick writes no label";
    }
  }
};

std::vector<int64_t> Descending(int64_t from, int64_t to) {
  std::vector<int64_t> out;
  for (int64_t v = from; v >= to; --v) out.push_back(v);
  return out;
}

// Delivers ticks at the times of `periodic` (ms after arming, ascending) and, whenever a tick asks for one, a tick
// aimed at the moment it names (a later aim replaces an earlier one); an aimed tick and a periodic one due at the
// same moment come as one. Stops at the dispatch.
Trace Drive(Countdown& countdown, FakeClock& clock, const std::vector<int64_t>& periodic) {
  const uint64_t armedAt = clock.monotonicMs;
  Trace trace;
  std::optional<int64_t> aimAt;
  size_t next = 0;
  while (countdown.IsRunning() && (next < periodic.size() || aimAt)) {
    int64_t at = 0;
    if (aimAt && (next >= periodic.size() || *aimAt <= periodic[next])) {
      at = *aimAt;
      if (next < periodic.size() && periodic[next] == at) ++next;
      aimAt.reset();
    } else {
      at = periodic[next++];
    }
    clock.Run(at - static_cast<int64_t>(clock.monotonicMs - armedAt));
    const Countdown::Tick tick = countdown.OnTick(clock.Now());
    trace.Record(tick, clock.monotonicMs);
    if (tick.aimInMs) aimAt = at + *tick.aimInMs;
  }
  return trace;
}

// The labels as a user sees them: a label written again unchanged shows nothing new.
std::vector<int64_t> Shown(const std::vector<int64_t>& labels) {
  std::vector<int64_t> shown;
  for (int64_t label : labels)
    if (shown.empty() || shown.back() != label) shown.push_back(label);
  return shown;
}

// Ticks exactly once a second, `extra` ticks beyond the dispatch tick n.
Trace RunTimely(int64_t count, bool power, bool warningOn, int extra = 3) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), count * 1000, power, warningOn);
  Trace trace;
  for (int64_t i = 0; i < count + extra; ++i) {
    clock.Run(1000);
    trace.Record(countdown.OnTick(clock.Now()), clock.monotonicMs);
  }
  return trace;
}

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

TEST(Countdown, WakingPastTheDueInstantGivesAPowerActionThirtySecondsMore) {
  struct Row {
    const char* name;
    int ticksBeforeSleep;  // timely ticks of a 60 s task before the machine sleeps
    bool warningOn;
  };
  const Row rows[] = {
      {"sleep before the warning", 20, true},
      {"sleep after the warning was shown", 40, true},
      {"warning setting off", 20, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    Countdown countdown;
    countdown.Arm(clock.Now(), 60 * 1000, /*power=*/true, row.warningOn);
    Trace before;
    for (int k = 0; k < row.ticksBeforeSleep; ++k) {
      clock.Run(1000);
      before.Record(countdown.OnTick(clock.Now()), clock.monotonicMs);
    }
    EXPECT_EQ(before.warningTicks.size(), row.warningOn && row.ticksBeforeSleep >= 30 ? 1u : 0u);

    clock.Run(300);
    clock.Sleep(3'600'000);  // an hour asleep, well past the due instant
    clock.Run(200);
    const Countdown::Tick wake = countdown.OnTick(clock.Now());
    EXPECT_FALSE(wake.dispatch) << "a power action must not run the moment the machine wakes";
    EXPECT_EQ(wake.secondsLeft, std::optional<int64_t>(30));
    EXPECT_EQ(wake.openWarning, row.warningOn);

    Trace after;
    for (int k = 0; k < 40 && countdown.IsRunning(); ++k) {
      clock.Run(1000);
      after.Record(countdown.OnTick(clock.Now()), clock.monotonicMs);
    }
    EXPECT_EQ(after.labels, Descending(29, 1));
    EXPECT_TRUE(after.warningTicks.empty());
    EXPECT_EQ(after.dispatchTicks, std::vector<int>{30});
  }
}

TEST(Countdown, WakingPastTheDueInstantDispatchesOtherActionsAtOnce) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 60 * 1000, /*power=*/false, true);
  clock.Run(1000);
  countdown.OnTick(clock.Now());
  clock.Sleep(600'000);
  clock.Run(50);
  const Countdown::Tick wake = countdown.OnTick(clock.Now());
  EXPECT_TRUE(wake.dispatch);
  EXPECT_FALSE(wake.openWarning);
  EXPECT_FALSE(countdown.IsRunning());
}

TEST(Countdown, ADailyTaskWokenPastItsInstantIsMissedWhateverItsAction) {
  for (const bool power : {true, false}) {
    SCOPED_TRACE(power ? "power action" : "reminder");
    FakeClock clock;
    Countdown countdown;
    countdown.Arm(clock.Now(), 60 * 1000, power, true, /*daily=*/true);
    clock.Run(1000);
    countdown.OnTick(clock.Now());
    clock.Sleep(600'000);
    clock.Run(50);
    const Countdown::Tick wake = countdown.OnTick(clock.Now());
    EXPECT_TRUE(wake.missed);
    EXPECT_FALSE(wake.dispatch);
    EXPECT_FALSE(wake.openWarning);
    EXPECT_FALSE(countdown.IsRunning());
  }
  // Woken before its instant, it counts on and is carried out at the instant.
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 60 * 1000, true, false, true);
  clock.Sleep(30'000);
  clock.Run(1000);
  EXPECT_FALSE(countdown.OnTick(clock.Now()).missed);
  clock.Run(30'000);
  EXPECT_TRUE(countdown.OnTick(clock.Now()).dispatch);
}

TEST(Countdown, ASleepThatEndsBeforeTheDueInstantKeepsCountingThroughIt) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 600 * 1000, true, true);
  clock.Run(1000);
  EXPECT_EQ(countdown.OnTick(clock.Now()).secondsLeft, std::optional<int64_t>(599));
  clock.Sleep(120'000);  // two minutes asleep count towards the task
  clock.Run(1000);
  EXPECT_EQ(countdown.OnTick(clock.Now()).secondsLeft, std::optional<int64_t>(478));
}

TEST(Countdown, WakingWithinOnePeriodOfTheDueInstantDispatchesAtOnce) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 5 * 1000, /*power=*/true, true);
  clock.Run(1000);
  countdown.OnTick(clock.Now());
  clock.Sleep(5000);  // wakes exactly at the due instant: not overdue
  EXPECT_TRUE(countdown.OnTick(clock.Now()).dispatch);
}

TEST(Countdown, CancelStopsEverything) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 40 * 1000, true, true);
  for (int k = 0; k < 5; ++k) {
    clock.Run(1000);
    countdown.OnTick(clock.Now());
  }
  countdown.Cancel();
  EXPECT_FALSE(countdown.IsRunning());
  for (int k = 0; k < 60; ++k) {
    clock.Run(1000);
    const Countdown::Tick tick = countdown.OnTick(clock.Now());
    ASSERT_FALSE(tick.secondsLeft.has_value());
    ASSERT_FALSE(tick.openWarning);
    ASSERT_FALSE(tick.dispatch);
  }
  clock.Sleep(3'600'000);
  EXPECT_FALSE(countdown.OnTick(clock.Now()).dispatch);
}

TEST(Countdown, ReArmingAfterADispatchOrACancelStartsAfresh) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 35 * 1000, true, true);
  Trace first;
  for (int k = 0; k < 40; ++k) {
    clock.Run(1000);
    first.Record(countdown.OnTick(clock.Now()), clock.monotonicMs);
  }
  ASSERT_EQ(first.dispatchTicks, std::vector<int>{35});
  ASSERT_EQ(first.warningTicks, std::vector<int>{5});

  clock.Run(123);
  countdown.Arm(clock.Now(), 32 * 1000, true, true);
  EXPECT_TRUE(countdown.IsRunning());
  Trace second;
  for (int k = 0; k < 36; ++k) {
    clock.Run(1000);
    second.Record(countdown.OnTick(clock.Now()), clock.monotonicMs);
  }
  EXPECT_EQ(second.labels, Descending(31, 1));
  EXPECT_EQ(second.warningTicks, std::vector<int>{2});
  EXPECT_EQ(second.dispatchTicks, std::vector<int>{32});

  // Cancelled half way, then armed again with a smaller count: the old deadline is gone.
  countdown.Arm(clock.Now(), 100 * 1000, true, true);
  clock.Run(1000);
  countdown.OnTick(clock.Now());
  countdown.Cancel();
  countdown.Arm(clock.Now(), 3 * 1000, false, false);
  Trace third;
  for (int k = 0; k < 6; ++k) {
    clock.Run(1000);
    third.Record(countdown.OnTick(clock.Now()), clock.monotonicMs);
  }
  EXPECT_EQ(third.labels, Descending(2, 1));
  EXPECT_EQ(third.dispatchTicks, std::vector<int>{3});
}

TEST(Countdown, ArmingWhileRunningReplacesTheTask) {
  FakeClock clock;
  Countdown countdown;
  countdown.Arm(clock.Now(), 5 * 1000, true, true);
  clock.Run(1000);
  countdown.OnTick(clock.Now());
  countdown.Arm(clock.Now(), 60 * 1000, true, true);
  Trace trace;
  for (int k = 0; k < 62; ++k) {
    clock.Run(1000);
    trace.Record(countdown.OnTick(clock.Now()), clock.monotonicMs);
  }
  EXPECT_EQ(trace.labels, Descending(59, 1));
  EXPECT_EQ(trace.warningTicks, std::vector<int>{30});
  EXPECT_EQ(trace.dispatchTicks, std::vector<int>{60});
}

}  // namespace
}  // namespace tovrek::scheduler
