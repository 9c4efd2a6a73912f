#pragma once
// The wake timer through the real system: one unnamed waitable timer of the process (it goes with the process),
// set with resume so that it wakes a sleeping machine where the system's power settings allow wake timers.
#include <windows.h>

#include "system/wake_timer.h"
#include "win/unique_handle.h"

namespace tovrek::system {

class WinWakeTimer : public WakeTimer {
 public:
  // Made at the first Set.
  bool Set(int64_t utcMs) override;
  void Cancel() override;
  // The timer's handle (signalled when it falls due), or null before the first Set.
  HANDLE Handle() const { return timer_.get(); }

 private:
  win::UniqueHandleKernel timer_;
};

// `utcMs` as the system's absolute due time: 100-ns units since 1601-01-01 UTC.
LARGE_INTEGER AbsoluteDueTime(int64_t utcMs);

}  // namespace tovrek::system
