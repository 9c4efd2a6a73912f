#include "app/clock_format.h"

#include "system/calendar.h"
#include "win/ascii_text.h"

namespace tovrek::app {

std::string RunningTimeText(std::uint64_t milliseconds) {
  const std::uint64_t seconds = milliseconds / 1000;
  const std::uint64_t hours = seconds / 3600;
  const std::uint64_t minutes = (seconds % 3600) / 60;
  std::string text = " 您的计算机已经运行";
  text += std::to_string(hours);
  text += "小时";
  text += std::to_string(minutes);
  text += "分钟";
  text += std::to_string(seconds % 60);
  text += "秒钟";
  return text;
}

std::array<std::string, 2> ClockDigits(int value) {
  const std::string text = std::to_string(value);
  return {value < 10 ? std::string("0") : text.substr(0, 1), text.substr(text.size() - 1)};
}

std::string TwoDigitText(int value) {
  std::string text;
  win::AppendZeroPadded(text, value, 2);
  return text;
}

std::string YearText(int year) { return std::to_string(year); }

std::string_view WeekdayCaption(int weekdayNumber) {
  static constexpr std::string_view kCaptions[] = {
      "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日",
  };
  if (weekdayNumber < 1 || weekdayNumber > 7) return {};
  return kCaptions[weekdayNumber - 1];
}

int WeekdayNumber(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > system::DaysInMonth(year, month)) return 0;
  return system::IsoWeekday({year, month, day});
}

namespace {
int Channel(double draw) {
  if (!(draw >= 0.0)) return 0;  // also catches NaN
  const int channel = static_cast<int>(draw * 255);
  return channel > 254 ? 254 : channel;
}
}  // namespace

RgbColour LabelColourFromDraws(double redDraw, double greenDraw, double blueDraw) {
  return {Channel(redDraw), Channel(greenDraw), Channel(blueDraw)};
}

}  // namespace tovrek::app
