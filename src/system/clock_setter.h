#pragma once
// The seam through which the program sets the machine's clock. The production setter is thin; tests put a
// recording fake in its place.
#include <string>

#include "system/utc_time.h"

namespace tovrek::system {

enum class ClockSetResult {
  Set,           // the clock now shows the time given
  NotPermitted,  // the system refused: the program lacks the right to set the clock
  Failed,        // any other failure
};

struct ClockSetReport {
  ClockSetResult result = ClockSetResult::Set;
  std::string systemWords;  // UTF-8: the system's own message when it did not set the clock
};

class SystemClockSetter {
 public:
  virtual ~SystemClockSetter() = default;
  // Sets the system clock to `time` (UTC), whatever the machine's time zone.
  virtual ClockSetReport SetUtc(const UtcTime& time) = 0;
};

}  // namespace tovrek::system
