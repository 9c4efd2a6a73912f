#include "system/clock_win.h"

namespace tovrek::system {

LocalTime WinClock::Now() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

uint64_t WinClock::MonotonicMs() { return ::GetTickCount64(); }

uint64_t WinClock::AwakeMs() {
  ULONGLONG hundredsOfNanoseconds = 0;
  if (!::QueryUnbiasedInterruptTime(&hundredsOfNanoseconds)) return ::GetTickCount64();
  return hundredsOfNanoseconds / 10000;
}

}  // namespace tovrek::system
