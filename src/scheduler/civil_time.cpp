#include "scheduler/civil_time.h"

#include "win/ascii_text.h"

namespace tovrek::scheduler {

namespace {

using win::AppendZeroPadded;

system::CivilDateTime DateTimeOf(const system::LocalTime& t) {
  return {{t.year, t.month, t.day}, t.hour, t.minute, t.second};
}

}  // namespace

bool IsValidCivil(const system::LocalTime& time) { return system::IsValidDateTime(DateTimeOf(time)); }

int64_t SecondsFromCivil(const system::LocalTime& time) { return system::SecondsFromDateTime(DateTimeOf(time)); }

system::LocalTime CivilFromSeconds(int64_t seconds) {
  const system::CivilDateTime t = system::DateTimeFromSeconds(seconds);
  return {t.date.year, t.date.month, t.date.day, t.hour, t.minute, t.second};
}

std::string UtcText(int64_t utc) {
  const system::LocalTime t = CivilFromSeconds(utc);
  std::string out;
  out.reserve(20);
  AppendZeroPadded(out, t.year, 4);
  out += '-';
  AppendZeroPadded(out, t.month, 2);
  out += '-';
  AppendZeroPadded(out, t.day, 2);
  out += 'T';
  AppendZeroPadded(out, t.hour, 2);
  out += ':';
  AppendZeroPadded(out, t.minute, 2);
  out += ':';
  AppendZeroPadded(out, t.second, 2);
  out += 'Z';
  return out;
}

std::optional<int64_t> ParseUtcText(std::string_view text) {
  static constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != kPattern.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kPattern[i] == 'd' ? !win::IsAsciiDigit(text[i]) : text[i] != kPattern[i]) return std::nullopt;
  }
  auto number = [&](size_t at, size_t width) { return win::DigitsAt(text, at, width); };
  const system::LocalTime time{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
  if (!IsValidCivil(time)) return std::nullopt;
  return SecondsFromCivil(time);
}

}  // namespace tovrek::scheduler
