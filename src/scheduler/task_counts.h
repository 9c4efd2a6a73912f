#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrek::scheduler {

// Day choices of the task panel's day list.
inline constexpr int kDayToday = 0;     // "今天"
inline constexpr int kDayTomorrow = 1;  // "明天"

inline constexpr int32_t kSecondsPerDay = 86400;

// "hh:mm:ss", 24-hour clock, two digits each. Each value is expected within its
// usual range (0-23, 0-59, 0-59); a value outside 0-99 is clamped to it.
std::string TimeText(int h, int m, int s);

// Seconds since midnight of a valid "hh:mm:ss" text (00:00:00 to 23:59:59, two digits each), or nullopt for
// any other text.
std::optional<int32_t> SecondsOfDay(std::string_view text);

// The time of day `seconds` after h:m:s, as TimeText (past midnight it wraps round to the next day).
std::string TimeOfDayAfter(int h, int m, int s, int64_t seconds);

struct ClockCount {
  enum class Kind { Armed, TimePassed };
  Kind kind = Kind::TimePassed;
  int32_t seconds = 0;  // seconds to wait; meaningful only when Armed
  friend bool operator==(const ClockCount&, const ClockCount&) = default;
};

// Seconds from now until the target time of day, today or tomorrow. Both texts
// are "hh:mm:ss" and are compared ordinally, so text order is time order.
//   today,    target >  now : target - now
//   today,    target <= now : TimePassed (an equal second is already passing)
//   tomorrow, target <= now : 86400 - (now - target)
//   tomorrow, target >  now : 86400 + (target - now)
// Any day index other than kDayTomorrow counts as today. A text that is not a
// valid "hh:mm:ss" time is refused as TimePassed: nothing is armed from it.
ClockCount CountToClockTime(int dayIndex, std::string_view targetText, std::string_view nowText);

// Delay in minutes typed as a decimal number (digits with at most one decimal
// point, at least one digit, nothing else) turned into seconds: minutes x 60,
// rounded to the nearest whole second with halves to the even neighbour. Only
// 0 < minutes < 300 is accepted; anything else, empty or malformed text
// included, gives nullopt. The text is read exactly, without the C locale.
std::optional<int16_t> CountDelay(std::string_view minutesText);

// Key-press filter of the minutes box: digits pass, and so does Backspace (8)
// so that a typo can be corrected; every other typed character is discarded.
bool AcceptsTypedChar(unsigned code);

}  // namespace tovrek::scheduler
