#include "scheduler/task_counts.h"

#include <algorithm>

#include "win/ascii_text.h"

namespace tovrek::scheduler {
namespace {

constexpr unsigned kBackspace = 8;

using win::IsAsciiDigit;

void AppendTwoDigits(std::string& out, int value) { win::AppendZeroPadded(out, std::clamp(value, 0, 99), 2); }

}  // namespace

std::optional<int32_t> SecondsOfDay(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const int h = win::DigitsAt(text, 0, 2), m = win::DigitsAt(text, 3, 2), s = win::DigitsAt(text, 6, 2);
  if (h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

std::string TimeText(int h, int m, int s) {
  std::string out;
  out.reserve(8);
  AppendTwoDigits(out, h);
  out += ':';
  AppendTwoDigits(out, m);
  out += ':';
  AppendTwoDigits(out, s);
  return out;
}

ClockCount CountToClockTime(int dayIndex, std::string_view targetText, std::string_view nowText) {
  const std::optional<int32_t> target = SecondsOfDay(targetText);
  const std::optional<int32_t> now = SecondsOfDay(nowText);
  if (!target || !now) return {ClockCount::Kind::TimePassed, 0};

  const int order = targetText.compare(nowText);
  if (dayIndex == kDayTomorrow) {
    const int32_t seconds = order <= 0 ? kSecondsPerDay - (*now - *target) : kSecondsPerDay + (*target - *now);
    return {ClockCount::Kind::Armed, seconds};
  }
  if (order > 0) return {ClockCount::Kind::Armed, *target - *now};
  return {ClockCount::Kind::TimePassed, 0};
}

std::optional<int16_t> CountDelay(std::string_view minutesText) {
  // Split into whole and fraction digits; reject anything but digits and one point.
  const size_t point = minutesText.find('.');
  const std::string_view whole = minutesText.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : minutesText.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!std::all_of(whole.begin(), whole.end(), IsAsciiDigit)) return std::nullopt;
  if (!std::all_of(fraction.begin(), fraction.end(), IsAsciiDigit)) return std::nullopt;

  // Whole minutes: anything with four or more significant digits is far too big.
  const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  if (significant.size() > 3) return std::nullopt;
  int64_t minutes = 0;
  for (char c : significant) minutes = minutes * 10 + (c - '0');
  if (minutes >= 300) return std::nullopt;

  const bool fractionIsZero = std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
  if (minutes == 0 && fractionIsZero) return std::nullopt;  // not above 0

  // The fraction times 60, exactly, by long multiplication from the last digit:
  // the carry out is the whole seconds, the digits left are the part to round.
  std::string rest(fraction);
  int carry = 0;
  for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
    const int product = (*it - '0') * 60 + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  int64_t seconds = minutes * 60 + carry;

  // Round to nearest, an exact half to the even neighbour.
  if (!rest.empty()) {
    const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool exactHalf = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (exactHalf && seconds % 2 != 0)) ++seconds;
  }
  return static_cast<int16_t>(seconds);
}

bool AcceptsTypedChar(unsigned code) { return (code >= '0' && code <= '9') || code == kBackspace; }

std::string TimeOfDayAfter(int h, int m, int s, int64_t seconds) {
  int64_t total = (static_cast<int64_t>(h) * 3600 + m * 60 + s + seconds) % kSecondsPerDay;
  if (total < 0) total += kSecondsPerDay;
  return TimeText(static_cast<int>(total / 3600), static_cast<int>(total % 3600 / 60), static_cast<int>(total % 60));
}

}  // namespace tovrek::scheduler
