#pragma once
// The seam through which the program sets the machine's clock. The production setter is thin; tests put a
// recording fake in its place.
#include "system/utc_time.h"

namespace tovrek::system {

enum class ClockSetResult {
  Set,           // the clock now shows the time given
  NotPermitted,  // the system refused: the program lacks the right to set the clock
  Failed,        // any other failure
};

class SystemClockSetter {
 public:
  virtual ~SystemClockSetter() = default;
  // Sets the system clock to `time` (UTC), whatever the machine's time zone.
  virtual ClockSetResult SetUtc(const UtcTime& time) = 0;
};

}  // namespace tovrek::system
