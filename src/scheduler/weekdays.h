#pragma once
// The days of the week a repeating task comes back on: a set of ISO weekdays (1 = Monday ... 7 = Sunday), one
// bit each, as the command line writes them ("1-5", "6,7", "1,3,5") and the settings file keeps them.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "system/calendar.h"

namespace tovrek::scheduler {

using Weekdays = uint8_t;

constexpr Weekdays DayBit(int isoWeekday) { return static_cast<Weekdays>(1u << (isoWeekday - 1)); }
inline constexpr Weekdays kEveryDay = 0x7F;  // 周一 to 周日
inline constexpr Weekdays kWorkdays = 0x1F;  // 周一 to 周五
inline constexpr Weekdays kWeekend = 0x60;   // 周六, 周日

constexpr bool HasDay(Weekdays days, int isoWeekday) { return (days & DayBit(isoWeekday)) != 0; }
// A set the program can keep: at least one day, and nothing beyond the seven.
constexpr bool IsValidWeekdays(Weekdays days) { return days != 0 && (days & ~kEveryDay) == 0; }

// The ISO weekday of a civil date: 1 for Monday to 7 for Sunday.
using system::IsoWeekday;
// "周一" ... "周日".
std::string_view WeekdayName(int isoWeekday);

// The days of a text of ISO weekday numbers and ranges separated by commas ("1-5", "6,7", "1,3,5", "1-3,6"),
// or why it is refused: anything but digits 1 to 7, "-" and ",", an empty part, a range that runs backwards.
std::variant<Weekdays, std::string> ParseWeekdays(std::string_view text);
// The days as the settings file keeps them: the numbers in order, separated by commas ("1,2,3,4,5").
std::string WeekdaysText(Weekdays days);

}  // namespace tovrek::scheduler
