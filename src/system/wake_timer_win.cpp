#include "system/wake_timer_win.h"

namespace tovrek::system {

LARGE_INTEGER AbsoluteDueTime(int64_t utcMs) {
  constexpr int64_t kMsFrom1601To1970 = 11'644'473'600'000;
  LARGE_INTEGER due{};
  due.QuadPart = (utcMs + kMsFrom1601To1970) * 10'000;  // positive: an absolute time
  return due;
}

bool WinWakeTimer::Set(int64_t utcMs) {
  // Manual reset: once due it stays signalled until set again, whoever looks.
  if (!timer_) timer_.reset(::CreateWaitableTimerW(nullptr, TRUE, nullptr));
  if (!timer_) return false;
  const LARGE_INTEGER due = AbsoluteDueTime(utcMs);
  // A system that cannot wake the machine still sets the timer (ERROR_NOT_SUPPORTED): it then only falls due.
  return ::SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, TRUE) != FALSE;
}

void WinWakeTimer::Cancel() {
  if (timer_) ::CancelWaitableTimer(timer_.get());
}

}  // namespace tovrek::system
