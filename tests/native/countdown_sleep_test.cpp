// The countdown over a sleep, a cancel and a new arming.
#include "scheduler/countdown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "native/countdown_harness.h"

namespace tovrek::scheduler {
namespace {

using namespace countdown_testing;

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
