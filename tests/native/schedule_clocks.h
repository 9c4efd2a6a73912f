#pragma once
// Both clocks of the schedule's tests, moved on together: the wall clock from 2026-12-14 12:00:00 UTC (a Monday)
// and the tick counters, well past their start.
#include <cstdint>

#include "scheduler/civil_time.h"
#include "scheduler/schedule.h"

namespace tovrek::scheduler {

// "2026-12-14T12:00:00Z" as ms since 1970, `ms` later.
inline int64_t UtcMs(const char* text, int ms = 0) { return ParseUtcText(text).value() * 1000 + ms; }

struct Clocks {
  ScheduleClock now{UtcMs("2026-12-14T12:00:00Z"), {5'000'000, 4'000'000}};
  // `ms` pass on both clocks; asleep, the awake tick counter stands still.
  void Run(int64_t ms, bool awake = true) {
    now.utcMs += ms;
    now.tick.monotonicMs += static_cast<uint64_t>(ms);
    if (awake) now.tick.awakeMs += static_cast<uint64_t>(ms);
  }
  void Sleep(int64_t ms) { Run(ms, /*awake=*/false); }
  void RunTo(int64_t utcMs) { Run(utcMs - now.utcMs); }
};

}  // namespace tovrek::scheduler
