#pragma once
// The civil (proleptic Gregorian) calendar as day numbers and seconds: what the clock correction, the task kept
// over a restart and the clock panel's weekday all count with.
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

// The ISO weekday of a civil date: 1 for Monday to 7 for Sunday.
int IsoWeekday(const CivilDate& date);

// A date and a time of day on that calendar, to the second, in no particular zone.
struct CivilDateTime {
  CivilDate date;
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
};

// True when it names a date and time that exist: no month 13, no 30 February, no 24:00:00, no second 60.
bool IsValidDateTime(const CivilDateTime& time);
// Seconds since 1970-01-01 00:00:00 (negative before it), and back. The fields are taken as they are (see
// DaysFromCivil).
int64_t SecondsFromDateTime(const CivilDateTime& time);
CivilDateTime DateTimeFromSeconds(int64_t seconds);

// Quotient rounded down (towards minus infinity), for a positive divisor.
int64_t FloorDiv(int64_t value, int64_t divisor);

}  // namespace tovrek::system
