#pragma once
// The one timer that may wake the machine from sleep or hibernation for the running task. The production one is a
// waitable timer of the system; tests put a recording fake in its place.
#include <cstdint>

namespace tovrek::system {

class WakeTimer {
 public:
  virtual ~WakeTimer() = default;
  // Sets the timer for `utcMs` (ms since 1970-01-01 00:00:00 UTC), allowed to wake the machine; a timer set
  // before is replaced. False when the system refused it.
  virtual bool Set(int64_t utcMs) = 0;
  // Cancels it; nothing happens when none is set.
  virtual void Cancel() = 0;
};

}  // namespace tovrek::system
