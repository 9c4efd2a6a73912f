#include "timesync/utc_arithmetic.h"

#include "system/calendar.h"

namespace tovrek::timesync {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

}  // namespace

bool IsValidUtc(const system::UtcTime& time) {
  return time.month >= 1 && time.month <= 12 && time.day >= 1 &&
         time.day <= system::DaysInMonth(time.year, time.month) && time.hour >= 0 && time.hour <= 23 &&
         time.minute >= 0 && time.minute <= 59 && time.second >= 0 && time.second <= 59 && time.millisecond >= 0 &&
         time.millisecond <= 999;
}

int64_t ToUnixMilliseconds(const system::UtcTime& time) {
  const int64_t days = system::DaysFromCivil({time.year, time.month, time.day});
  return days * kMsPerDay + ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.millisecond;
}

system::UtcTime FromUnixMilliseconds(int64_t milliseconds) {
  const int64_t days = system::FloorDiv(milliseconds, kMsPerDay);
  int64_t rest = milliseconds - days * kMsPerDay;
  const system::CivilDate date = system::CivilFromDays(days);
  system::UtcTime time;
  time.year = date.year;
  time.month = date.month;
  time.day = date.day;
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
