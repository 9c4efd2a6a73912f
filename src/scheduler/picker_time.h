#pragma once
// The task panel's time picker as the settings file keeps it: hour, minute and second as decimal texts.
#include <string_view>

namespace tovrek::scheduler {

// DtHh: hour of the time picker, 0-23; anything else gives the default hour 12.
int PickerHour(std::string_view text);
// DtMm / DtSs: minute or second of the time picker, 0-59; anything else gives 0.
int PickerMinute(std::string_view text);
int PickerSecond(std::string_view text);

}  // namespace tovrek::scheduler
