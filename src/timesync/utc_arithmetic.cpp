#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a civil date (the days-from-civil algorithm, valid for every year).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidUtc(const system::UtcTime& time) {
  return time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) &&
         time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
         time.second <= 59 && time.millisecond >= 0 && time.millisecond <= 999;
}

int64_t ToUnixMilliseconds(const system::UtcTime& time) {
  const int64_t days = DaysFromCivil(time.year, time.month, time.day);
  return days * kMsPerDay + ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.millisecond;
}

system::UtcTime FromUnixMilliseconds(int64_t milliseconds) {
  const int64_t days = FloorDiv(milliseconds, kMsPerDay);
  int64_t rest = milliseconds - days * kMsPerDay;
  system::UtcTime time;
  CivilFromDays(days, time.year, time.month, time.day);
  time.hour = static_cast<int>(rest / 3'600'000);
  rest %= 3'600'000;
  time.minute = static_cast<int>(rest / 60'000);
  rest %= 60'000;
  time.second = static_cast<int>(rest / 1000);
  time.millisecond = static_cast<int>(rest % 1000);
  return time;
}

system::UtcTime AddMilliseconds(const system::UtcTime& time, int64_t milliseconds) {
  return FromUnixMilliseconds(ToUnixMilliseconds(time) + milliseconds);
}

}  // namespace tovrek::timesync
