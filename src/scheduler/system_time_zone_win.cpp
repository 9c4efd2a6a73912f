#include "scheduler/system_time_zone_win.h"

#include <windows.h>

#include "system/clock_win.h"

namespace tovrek::scheduler {

system::LocalTime SystemTimeZone::ToLocal(int64_t utc) const {
  const SYSTEMTIME universal = system::ToSystemTime(CivilFromSeconds(utc));
  SYSTEMTIME local{};
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) return CivilFromSeconds(utc);
  return system::FromSystemTime(local);
}

int64_t SystemTimeZone::ToUtc(const system::LocalTime& local) const {
  const SYSTEMTIME shown = system::ToSystemTime(local);
  SYSTEMTIME universal{};
  if (!::TzSpecificLocalTimeToSystemTime(nullptr, &shown, &universal)) return SecondsFromCivil(local);
  return SecondsFromCivil(system::FromSystemTime(universal));
}

}  // namespace tovrek::scheduler
