#include "system/calendar.h"

namespace tovrek::system {
namespace {

// Days from 0000-03-01, where the shifted calendar below starts, to 1970-01-01.
constexpr int64_t kEpochShift = 719468;
constexpr int64_t kDaysPerEra = 146097;  // 400 years
constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The year is counted from March, so that the leap day is the last day of its year; 400 years (an era) always
// hold the same number of days.
int64_t DaysFromCivil(const CivilDate& date) {
  const int64_t year = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;                                     // 0..399
  const int64_t shiftedMonth = date.month > 2 ? date.month - 3 : date.month + 9;  // March is 0
  const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + date.day - 1;          // 0..365
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra - kEpochShift;
}

CivilDate CivilFromDays(int64_t days) {
  days += kEpochShift;
  const int64_t era = FloorDiv(days, kDaysPerEra);
  const int64_t dayOfEra = days - era * kDaysPerEra;  // 0..146096
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

int IsoWeekday(const CivilDate& date) {
  // 1970-01-01 was a Thursday, ISO weekday 4.
  return static_cast<int>(DaysFromCivil(date) + 3 - FloorDiv(DaysFromCivil(date) + 3, 7) * 7) + 1;
}

bool IsValidDateTime(const CivilDateTime& time) {
  return time.date.month >= 1 && time.date.month <= 12 && time.date.day >= 1 &&
         time.date.day <= DaysInMonth(time.date.year, time.date.month) && time.hour >= 0 && time.hour <= 23 &&
         time.minute >= 0 && time.minute <= 59 && time.second >= 0 && time.second <= 59;
}

int64_t SecondsFromDateTime(const CivilDateTime& time) {
  return DaysFromCivil(time.date) * kSecondsPerDay + (time.hour * 60LL + time.minute) * 60 + time.second;
}

CivilDateTime DateTimeFromSeconds(int64_t seconds) {
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const int64_t ofDay = seconds - days * kSecondsPerDay;
  return {CivilFromDays(days), static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
          static_cast<int>(ofDay % 60)};
}

}  // namespace tovrek::system
