#pragma once
// A time zone with daylight saving for the tests of the portable core.
#include "scheduler/civil_time.h"
#include "system/calendar.h"

namespace tovrek::scheduler {

// Central European Time as the EU keeps it, for any year: UTC+1, and UTC+2 from the last Sunday of March
// 01:00 UTC to the last Sunday of October 01:00 UTC.
class EuropeanZone final : public TimeZone {
 public:
  system::LocalTime ToLocal(int64_t utc) const override { return CivilFromSeconds(utc + OffsetAt(utc)); }

  int64_t ToUtc(const system::LocalTime& local) const override {
    const int64_t reading = SecondsFromCivil(local);
    // Summer time when the reading is one in summer time (the first of an autumn hour shown twice); else
    // winter time, which is also the offset before the spring change for a reading the clocks skip.
    return OffsetAt(reading - kSummer) == kSummer ? reading - kSummer : reading - kWinter;
  }

 private:
  static constexpr int64_t kWinter = 3600;
  static constexpr int64_t kSummer = 7200;

  static int64_t LastSundayAt0100Utc(int year, int month) {
    const int64_t lastDay = system::DaysFromCivil({year, month, system::DaysInMonth(year, month)});
    const int64_t weekday = ((lastDay + 4) % 7 + 7) % 7;  // 0 is Sunday: 1970-01-01 was a Thursday
    return (lastDay - weekday) * 86400 + 3600;
  }

  static int64_t OffsetAt(int64_t utc) {
    const int year = CivilFromSeconds(utc).year;
    const bool summer = utc >= LastSundayAt0100Utc(year, 3) && utc < LastSundayAt0100Utc(year, 10);
    return summer ? kSummer : kWinter;
  }
};

}  // namespace tovrek::scheduler
