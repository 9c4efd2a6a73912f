#include "scheduler/civil_time.h"

namespace tovrek::scheduler {
namespace {

constexpr int64_t kSecondsInDay = 86400;
// Days from 0000-03-01, where the shifted calendar below starts, to 1970-01-01.
constexpr int64_t kEpochShift = 719468;
constexpr int64_t kDaysPerEra = 146097;  // 400 years

// Quotient rounded down, for a positive divisor.
int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendDigits(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The year is counted from March, so that the leap day is the last day of its year; 400 years (an era) always
// hold the same number of days.
int64_t DaysFromCivil(const CivilDate& date) {
  const int64_t year = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;                                        // 0..399
  const int64_t shiftedMonth = date.month > 2 ? date.month - 3 : date.month + 9;     // March is 0
  const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + date.day - 1;             // 0..365
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra - kEpochShift;
}

CivilDate CivilFromDays(int64_t days) {
  days += kEpochShift;
  const int64_t era = FloorDiv(days, kDaysPerEra);
  const int64_t dayOfEra = days - era * kDaysPerEra;  // 0..146096
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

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
  return {date.year, date.month, date.day, static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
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
  const system::LocalTime time{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                               number(17, 2)};
  if (!IsValidCivil(time)) return std::nullopt;
  return SecondsFromCivil(time);
}

}  // namespace tovrek::scheduler
