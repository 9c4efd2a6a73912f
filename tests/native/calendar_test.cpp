// The one calendar every part of the program counts with: weekdays, valid readings, seconds and back.
#include "system/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tovrek::system {
namespace {

TEST(Calendar, IsoWeekdays) {
  struct Row {
    CivilDate date;
    int weekday;
  };
  // Monday is 1 and Sunday 7, so 2 January 2011 gives 7 and the next day 1. Dates before 1970 have
  // negative day numbers, where a plain % would leave a negative remainder. Year 0 exists and is a
  // leap year: 31 December of year -1 lies 367 days before Monday 1 January of year 1, and 367 =
  // 52 * 7 + 3, so it is a Friday, 5.
  const Row rows[] = {
      {{1970, 1, 1}, 4}, {{1969, 12, 31}, 3}, {{2011, 1, 2}, 7},   {{2011, 1, 3}, 1},   {{2000, 2, 29}, 2},
      {{1601, 1, 1}, 1}, {{1, 1, 1}, 1},      {{9999, 12, 31}, 5}, {{2026, 12, 14}, 1}, {{-1, 12, 31}, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.date.year << "-" << row.date.month << "-" << row.date.day);
    EXPECT_EQ(row.weekday, IsoWeekday(row.date));
  }
}

TEST(Calendar, ValidDateTimes) {
  struct Row {
    CivilDateTime time;
    bool valid;
  };
  // 1900 has no 29 February, being divisible by 100 but not by 400, while 2000 has one. Second 60
  // is refused, so a leap second is no valid reading.
  const Row rows[] = {
      {{{2024, 2, 29}, 23, 59, 59}, true}, {{{2023, 2, 29}, 0, 0, 0}, false}, {{{1900, 2, 29}, 0, 0, 0}, false},
      {{{2000, 2, 29}, 0, 0, 0}, true},    {{{2026, 13, 1}, 0, 0, 0}, false}, {{{2026, 0, 1}, 0, 0, 0}, false},
      {{{2026, 4, 31}, 0, 0, 0}, false},   {{{2026, 4, 0}, 0, 0, 0}, false},  {{{2026, 1, 1}, 24, 0, 0}, false},
      {{{2026, 1, 1}, 0, 60, 0}, false},   {{{2026, 1, 1}, 0, 0, 60}, false}, {{{2026, 1, 1}, -1, 0, 0}, false},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].valid, IsValidDateTime(rows[i].time));
  }
}

TEST(Calendar, SecondsAndBack) {
  struct Row {
    CivilDateTime time;
    int64_t seconds;
  };
  // Second -1 must be the last second of 1969, so the way back has to round days down, not towards
  // zero. 2147483648 is the first count that does not fit a signed 32-bit integer.
  const Row rows[] = {
      {{{1970, 1, 1}, 0, 0, 0}, 0},
      {{{1969, 12, 31}, 23, 59, 59}, -1},
      {{{2000, 3, 1}, 0, 0, 0}, 951868800},
      {{{2026, 12, 14}, 23, 0, 0}, 1797289200},
      {{{2038, 1, 19}, 3, 14, 8}, 2147483648},
      {{{1601, 1, 1}, 0, 0, 0}, -11644473600},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].seconds, SecondsFromDateTime(rows[i].time));
    // The count is turned back as well, so that an error in one direction is not hidden by the
    // other.
    const CivilDateTime back = DateTimeFromSeconds(rows[i].seconds);
    EXPECT_EQ(rows[i].time.date, back.date);
    EXPECT_EQ(rows[i].time.hour, back.hour);
    EXPECT_EQ(rows[i].time.minute, back.minute);
    EXPECT_EQ(rows[i].time.second, back.second);
  }
}

}  // namespace
}  // namespace tovrek::system
