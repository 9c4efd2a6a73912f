/*
 * Leaves parsing and range checks to one shared conversion; each function only supplies its own
 * bounds and fallback.
 */
#include "scheduler/picker_time.h"

#include "config/conversions.h"

namespace tovrek::scheduler {

int PickerHour(std::string_view text) { return config::ToIntInRange(text, 0, 23, 12); }
int PickerMinute(std::string_view text) { return config::ToIntInRange(text, 0, 59, 0); }
int PickerSecond(std::string_view text) { return config::ToIntInRange(text, 0, 59, 0); }

}  // namespace tovrek::scheduler
