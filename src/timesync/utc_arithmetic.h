#pragma once
// Calendar arithmetic on UTC readings: validity, and moving a reading by a number of milliseconds with the
// carries into the next day, month and year.
#include <cstdint>

#include "system/utc_time.h"

namespace tovrek::timesync {

// True when every field is in range for its calendar: no month 13, no 31 February, no 24:00:00.
bool IsValidUtc(const system::UtcTime& time);

// Milliseconds since 1970-01-01 00:00:00.000 UTC (negative before it), and back.
int64_t ToUnixMilliseconds(const system::UtcTime& time);
system::UtcTime FromUnixMilliseconds(int64_t milliseconds);

system::UtcTime AddMilliseconds(const system::UtcTime& time, int64_t milliseconds);

}  // namespace tovrek::timesync
