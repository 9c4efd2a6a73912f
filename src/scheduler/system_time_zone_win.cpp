#include "scheduler/system_time_zone_win.h"

#include <windows.h>

#include "system/clock_win.h"

namespace tovrek::scheduler {
namespace {

system::LocalTime FromSystemTime(const SYSTEMTIME& time) {
  return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace

system::LocalTime SystemTimeZone::ToLocal(int64_t utc) const {
  const SYSTEMTIME universal = system::ToSystemTime(CivilFromSeconds(utc));
  SYSTEMTIME local{};
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) return CivilFromSeconds(utc);
  return FromSystemTime(local);
}

int64_t SystemTimeZone::ToUtc(const system::LocalTime& local) const {
  const SYSTEMTIME shown = system::ToSystemTime(local);
  SYSTEMTIME universal{};
  if (!::TzSpecificLocalTimeToSystemTime(nullptr, &shown, &universal)) return SecondsFromCivil(local);
  return SecondsFromCivil(FromSystemTime(universal));
}

}  // namespace tovrek::scheduler
