#pragma once
// The system's clock setter: SetSystemTime (UTC) with the system-time privilege enabled for the call.
#include "system/clock_setter.h"

namespace tovrek::system {

class WinClockSetter : public SystemClockSetter {
 public:
  ClockSetReport SetUtc(const UtcTime& time) override;
};

}  // namespace tovrek::system
