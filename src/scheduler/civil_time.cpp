#include "scheduler/civil_time.h"

namespace tovrek::scheduler {

using system::CivilDate;
using system::CivilFromDays;
using system::DaysFromCivil;
using system::DaysInMonth;
using system::FloorDiv;

namespace {

constexpr int64_t kSecondsInDay = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendDigits(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

bool IsValidCivil(const system::LocalTime& time) {
  return time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) &&
         time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
         time.second <= 59;
}

int64_t SecondsFromCivil(const system::LocalTime& time) {
  const int64_t days = DaysFromCivil({time.year, time.month, time.day});
  return days * kSecondsInDay + (time.hour * 60LL + time.minute) * 60 + time.second;
}

system::LocalTime CivilFromSeconds(int64_t seconds) {
  const int64_t days = FloorDiv(seconds, kSecondsInDay);
  const int64_t ofDay = seconds - days * kSecondsInDay;
  const CivilDate date = CivilFromDays(days);
  return {date.year,
          date.month,
          date.day,
          static_cast<int>(ofDay / 3600),
          static_cast<int>(ofDay / 60 % 60),
          static_cast<int>(ofDay % 60)};
}

std::string UtcText(int64_t utc) {
  const system::LocalTime t = CivilFromSeconds(utc);
  std::string out;
  out.reserve(20);
  AppendDigits(out, t.year, 4);
  out += '-';
  AppendDigits(out, t.month, 2);
  out += '-';
  AppendDigits(out, t.day, 2);
  out += 'T';
  AppendDigits(out, t.hour, 2);
  out += ':';
  AppendDigits(out, t.minute, 2);
  out += ':';
  AppendDigits(out, t.second, 2);
  out += 'Z';
  return out;
}

std::optional<int64_t> ParseUtcText(std::string_view text) {
  static constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != kPattern.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kPattern[i] == 'd' ? !IsDigit(text[i]) : text[i] != kPattern[i]) return std::nullopt;
  }
  auto number = [&](size_t at, size_t width) {
    int value = 0;
    for (size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const system::LocalTime time{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
  if (!IsValidCivil(time)) return std::nullopt;
  return SecondsFromCivil(time);
}

}  // namespace tovrek::scheduler
