#pragma once
// A reading of the world's clock in UTC, to the millisecond: what a time server tells and what the system
// clock is set to. Civil (proleptic Gregorian) calendar.
#include <compare>

namespace tovrek::system {

struct UtcTime {
  int year = 2000;
  int month = 1;        // 1..12
  int day = 1;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..59
  int millisecond = 0;  // 0..999

  friend auto operator<=>(const UtcTime&, const UtcTime&) = default;
};

}  // namespace tovrek::system
