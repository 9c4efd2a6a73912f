#include "scheduler/weekdays.h"

#include <array>

namespace tovrek::scheduler {

std::string_view WeekdayName(int isoWeekday) {
  static constexpr std::array<std::string_view, 7> kNames{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
  return isoWeekday >= 1 && isoWeekday <= 7 ? kNames[static_cast<size_t>(isoWeekday - 1)] : std::string_view();
}

std::variant<Weekdays, std::string> ParseWeekdays(std::string_view text) {
  const std::string refused = "星期应为1到7的数字，如 1-5、6,7、1,3,5：" + std::string(text);
  auto day = [](char c) { return c >= '1' && c <= '7' ? c - '0' : 0; };
  Weekdays days = 0;
  size_t at = 0;
  while (true) {
    // One part: "d" or "d-d".
    if (at >= text.size() || !day(text[at])) return refused;
    const int first = day(text[at++]);
    int last = first;
    if (at < text.size() && text[at] == '-') {
      if (++at >= text.size() || !day(text[at])) return refused;
      last = day(text[at++]);
      if (last < first) return refused;
    }
    for (int d = first; d <= last; ++d) days |= DayBit(d);
    if (at == text.size()) return days;
    if (text[at++] != ',') return refused;
  }
}

std::string WeekdaysText(Weekdays days) {
  std::string text;
  for (int d = 1; d <= 7; ++d) {
    if (!HasDay(days, d)) continue;
    if (!text.empty()) text += ',';
    text += static_cast<char>('0' + d);
  }
  return text;
}

}  // namespace tovrek::scheduler
