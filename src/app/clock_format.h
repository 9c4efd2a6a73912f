// Texts of the clock panel on the main window, as pure functions of the tick count and of the
// date and time of day. All texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrek::app {

// " 您的计算机已经运行<h>小时<m>分钟<s>秒钟" for the whole seconds in `milliseconds`. Hours are
// not folded into days; the count is 64-bit, so the text never wraps or turns negative.
std::string RunningTimeText(std::uint64_t milliseconds);

// The two large digits of an hour, minute or second: "0" and the value below 10, otherwise the
// first and the last character of its decimal text.
std::array<std::string, 2> ClockDigits(int value);

// Day of the month or month: two digits, "09", "10", "31".
std::string TwoDigitText(int value);

// The year as decimal text.
std::string YearText(int year);

// "星期一" for 1 (Monday) to "星期日" for 7 (Sunday); empty text for any other number.
std::string_view WeekdayCaption(int weekdayNumber);

// The weekday of a civil (proleptic Gregorian) date, Monday 1 to Sunday 7; 0 for no valid date.
int WeekdayNumber(int year, int month, int day);

struct RgbColour {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// The website label's colour from three uniform draws in [0, 1): each channel is the whole part
// of draw x 255, so 0 to 254 and never pure white. Draws outside [0, 1) are held inside it.
RgbColour LabelColourFromDraws(double redDraw, double greenDraw, double blueDraw);

}  // namespace tovrek::app
