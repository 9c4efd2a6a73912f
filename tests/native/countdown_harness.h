#pragma once
// The countdown's tests' clocks and their record of what a countdown did over a run of ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "scheduler/countdown.h"

namespace tovrek::scheduler::countdown_testing {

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

inline std::vector<int64_t> Descending(int64_t from, int64_t to) {
  std::vector<int64_t> out;
  for (int64_t v = from; v >= to; --v) out.push_back(v);
  return out;
}

// Delivers ticks at the times of `periodic` (ms after arming, ascending) and, whenever a tick asks for one, a tick
// aimed at the moment it names (a later aim replaces an earlier one); an aimed tick and a periodic one due at the
// same moment come as one. Stops at the dispatch.
inline Trace Drive(Countdown& countdown, FakeClock& clock, const std::vector<int64_t>& periodic) {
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
inline std::vector<int64_t> Shown(const std::vector<int64_t>& labels) {
  std::vector<int64_t> shown;
  for (int64_t label : labels)
    if (shown.empty() || shown.back() != label) shown.push_back(label);
  return shown;
}

// Ticks exactly once a second, `extra` ticks beyond the dispatch tick n.
inline Trace RunTimely(int64_t count, bool power, bool warningOn, int extra = 3) {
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

}  // namespace tovrek::scheduler::countdown_testing
