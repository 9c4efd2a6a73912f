#pragma once
// The machine's own time zone, with its daylight-saving rules, as the system converts.
#include "scheduler/civil_time.h"

namespace tovrek::scheduler {

class SystemTimeZone : public TimeZone {
 public:
  system::LocalTime ToLocal(int64_t utc) const override;         // SystemTimeToTzSpecificLocalTime
  int64_t ToUtc(const system::LocalTime& local) const override;  // TzSpecificLocalTimeToSystemTime
};

}  // namespace tovrek::scheduler
