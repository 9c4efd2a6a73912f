#include "system/clock_win.h"

namespace tovrek::system {

LocalTime WinClock::Now() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return FromSystemTime(now);
}

uint64_t WinClock::MonotonicMs() { return ::GetTickCount64(); }

uint64_t WinClock::AwakeMs() {
  ULONGLONG hundredsOfNanoseconds = 0;
  if (!::QueryUnbiasedInterruptTime(&hundredsOfNanoseconds)) return ::GetTickCount64();
  return hundredsOfNanoseconds / 10000;
}

int64_t WinClock::UtcSeconds() { return UtcMilliseconds() / 1000; }

int64_t WinClock::UtcMilliseconds() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr uint64_t kTicksTo1970 = 116'444'736'000'000'000ULL;  // 100 ns units from 1601 to 1970
  return static_cast<int64_t>((ticks - kTicksTo1970) / 10'000ULL);
}

SYSTEMTIME ToSystemTime(const LocalTime& time) {
  SYSTEMTIME converted{};
  converted.wYear = static_cast<WORD>(time.year);
  converted.wMonth = static_cast<WORD>(time.month);
  converted.wDay = static_cast<WORD>(time.day);
  converted.wHour = static_cast<WORD>(time.hour);
  converted.wMinute = static_cast<WORD>(time.minute);
  converted.wSecond = static_cast<WORD>(time.second);
  return converted;
}

LocalTime FromSystemTime(const SYSTEMTIME& time) {
  return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace tovrek::system
