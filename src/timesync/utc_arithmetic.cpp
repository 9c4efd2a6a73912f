#include "timesync/utc_arithmetic.h"

#include "system/calendar.h"

namespace tovrek::timesync {
namespace {

system::CivilDateTime DateTimeOf(const system::UtcTime& t) {
  return {{t.year, t.month, t.day}, t.hour, t.minute, t.second};
}

}  // namespace

bool IsValidUtc(const system::UtcTime& time) {
  return system::IsValidDateTime(DateTimeOf(time)) && time.millisecond >= 0 && time.millisecond <= 999;
}

int64_t ToUnixMilliseconds(const system::UtcTime& time) {
  return system::SecondsFromDateTime(DateTimeOf(time)) * 1000 + time.millisecond;
}

system::UtcTime FromUnixMilliseconds(int64_t milliseconds) {
  const int64_t seconds = system::FloorDiv(milliseconds, 1000);
  const system::CivilDateTime t = system::DateTimeFromSeconds(seconds);
  return {t.date.year,
          t.date.month,
          t.date.day,
          t.hour,
          t.minute,
          t.second,
          static_cast<int>(milliseconds - seconds * 1000)};
}

system::UtcTime AddMilliseconds(const system::UtcTime& time, int64_t milliseconds) {
  return FromUnixMilliseconds(ToUnixMilliseconds(time) + milliseconds);
}

}  // namespace tovrek::timesync
