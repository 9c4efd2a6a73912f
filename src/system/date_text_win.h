#pragma once
// "Now" as text in the system's general date-and-time form: the short date, a blank, the long time.
#include <string>

#include "system/local_time.h"

namespace tovrek::system {

std::wstring GeneralDateTimeText(const LocalTime& time);

}  // namespace tovrek::system
