#pragma once
// The civil (proleptic Gregorian) calendar as day numbers: what the clock correction and the task kept over a
// restart both count with.
#include <cstdint>

namespace tovrek::system {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool IsLeapYear(int year);
// Days in `month` of `year`: 28 to 31, or 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Days since 1970-01-01 of a civil date (negative before it), and back. Exact for every date with an int year;
// the fields are taken as they are, so a date that does not exist counts on from its month (check it first).
int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(int64_t days);

// Quotient rounded down (towards minus infinity), for a positive divisor.
int64_t FloorDiv(int64_t value, int64_t divisor);

}  // namespace tovrek::system
