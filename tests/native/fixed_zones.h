#pragma once
// Time zones without daylight saving for the tests of the portable core.
#include "scheduler/civil_time.h"

namespace tovrek::scheduler {

// The wall clock at UTC all year.
class UtcZone final : public TimeZone {
 public:
  system::LocalTime ToLocal(int64_t utc) const override { return CivilFromSeconds(utc); }
  int64_t ToUtc(const system::LocalTime& local) const override { return SecondsFromCivil(local); }
};

// China Standard Time, UTC+8.
class ChinaZone final : public TimeZone {
 public:
  system::LocalTime ToLocal(int64_t utc) const override { return CivilFromSeconds(utc + 8 * 3600); }
  int64_t ToUtc(const system::LocalTime& local) const override { return SecondsFromCivil(local) - 8 * 3600; }
};

}  // namespace tovrek::scheduler
