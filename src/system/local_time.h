#pragma once
// The wall clock's reading as the program uses it: a civil date and time of day, local time.
#include <cstdint>

namespace tovrek::system {

struct LocalTime {
  int year = 2010;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
};

}  // namespace tovrek::system
