#pragma once
// The system's own clock and tick counts.
#include "system/services.h"

namespace tovrek::system {

class WinClock : public Clock {
 public:
  LocalTime Now() override;         // GetLocalTime
  uint64_t MonotonicMs() override;  // GetTickCount64
  uint64_t AwakeMs() override;      // QueryUnbiasedInterruptTime, in milliseconds
  int64_t UtcSeconds() override;    // GetSystemTimeAsFileTime
  int64_t UtcMilliseconds() override;
};

// The same instant in the form Windows calls take, and back.
SYSTEMTIME ToSystemTime(const LocalTime& time);
LocalTime FromSystemTime(const SYSTEMTIME& time);

}  // namespace tovrek::system
