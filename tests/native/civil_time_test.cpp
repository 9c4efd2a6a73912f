// The civil calendar's instants: known ones and their texts, eight centuries day after day, readings that do not
// exist, and the forms the parser refuses.
#include "scheduler/civil_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "system/calendar.h"

namespace tovrek::scheduler {
namespace {

using system::CivilDate;
using system::CivilFromDays;
using system::DaysFromCivil;
using system::DaysInMonth;
using system::LocalTime;

// Puts the six fields in one tuple, so that two readings are compared with a single EXPECT_EQ.
auto Fields(const LocalTime& t) { return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second); }

TEST(CivilTime, KnownInstantsAndTheirTexts) {
  struct Row {
    LocalTime civil;
    int64_t seconds;
    const char* text;
  };
  // The instants lie on both sides of 1970 and at the edges of the rules: leap days of 1600 and
  // 2000, the day after 28 February 2100, a date in year 0 and the last second a four-digit year
  // can write. For 2000-02-29 12:34:56 the count is 11016 days * 86400 + 45296 seconds =
  // 951827696.
  const Row rows[] = {
      {{1970, 1, 1, 0, 0, 0}, 0, "1970-01-01T00:00:00Z"},
      {{1969, 12, 31, 23, 59, 59}, -1, "1969-12-31T23:59:59Z"},
      {{2000, 1, 1, 0, 0, 0}, 946684800, "2000-01-01T00:00:00Z"},
      {{2000, 2, 29, 12, 34, 56}, 951827696, "2000-02-29T12:34:56Z"},
      {{2026, 12, 14, 23, 0, 0}, 1797289200, "2026-12-14T23:00:00Z"},
      {{2100, 3, 1, 0, 0, 0}, 4107542400, "2100-03-01T00:00:00Z"},
      {{1600, 2, 29, 0, 0, 0}, -11670998400, "1600-02-29T00:00:00Z"},
      {{0, 3, 1, 0, 0, 0}, -62162035200, "0000-03-01T00:00:00Z"},
      {{9999, 12, 31, 23, 59, 59}, 253402300799, "9999-12-31T23:59:59Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_TRUE(IsValidCivil(row.civil));
    EXPECT_EQ(SecondsFromCivil(row.civil), row.seconds);
    EXPECT_EQ(Fields(CivilFromSeconds(row.seconds)), Fields(row.civil));
    EXPECT_EQ(UtcText(row.seconds), row.text);
    // The parser returns an optional, and an empty one equals no number, so a refused text fails
    // here too.
    EXPECT_EQ(ParseUtcText(row.text), row.seconds);
  }
}

TEST(CivilTime, EveryDayOfEightCenturiesFollowsTheOneBefore) {
  // Starts one day before the loop, so that the first pass already has a day to compare with. The
  // range is 150000 days, about 410 years, either side of 1970, and so takes in the leap year 2000
  // and the century years 1700, 1800, 1900 and 2100 that are none.
  CivilDate previous = CivilFromDays(-150001);
  for (int64_t days = -150000; days <= 150000; ++days) {
    const CivilDate date = CivilFromDays(days);
    const bool nextInMonth = date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    // A new month may begin only after the last day of the old one: 28 February 2100 is followed
    // by 1 March, and 31 December by 1 January of the next year.
    const bool firstOfMonth = date.day == 1 && previous.day == DaysInMonth(previous.year, previous.month) &&
                              (previous.month == 12 ? date.year == previous.year + 1 && date.month == 1
                                                    : date.year == previous.year && date.month == previous.month + 1);
    // ASSERT stops at the first bad day; with EXPECT one slip could report thousands of days after
    // it. These two checks would not notice a calendar shifted as a whole, which the known
    // instants above pin down.
    ASSERT_TRUE(nextInMonth || firstOfMonth) << days;
    ASSERT_EQ(DaysFromCivil(date), days);
    previous = date;
  }
}

TEST(CivilTime, ReadingsThatDoNotExistAreInvalid) {
  struct Row {
    LocalTime civil;
    bool valid;
  };
  const Row rows[] = {
      {{2026, 2, 28, 23, 59, 59}, true}, {{2026, 2, 29, 0, 0, 0}, false},   {{2026, 2, 30, 0, 0, 0}, false},
      {{2024, 2, 29, 0, 0, 0}, true},    {{2000, 2, 29, 0, 0, 0}, true},    {{1900, 2, 29, 0, 0, 0}, false},
      {{2026, 4, 31, 0, 0, 0}, false},   {{2026, 12, 31, 0, 0, 0}, true},   {{2026, 13, 1, 0, 0, 0}, false},
      {{2026, 0, 1, 0, 0, 0}, false},    {{2026, 1, 0, 0, 0, 0}, false},    {{2026, 1, 1, 24, 0, 0}, false},
      {{2026, 1, 1, 23, 60, 0}, false},  {{2026, 1, 1, 23, 59, 60}, false}, {{2026, 1, 1, -1, 0, 0}, false},
  };
  for (const Row& row : rows) {
    // The trace shows the instant worked out from the reading, not the reading itself.
    // SecondsFromCivil is therefore called with month 13 or hour -1 too and must return for them.
    SCOPED_TRACE(UtcText(SecondsFromCivil(row.civil)));
    EXPECT_EQ(IsValidCivil(row.civil), row.valid);
  }
}

TEST(CivilTime, ParseRefusesAnyOtherForm) {
  // A right length is not enough: "+026-12-14T23:00:00Z" and "2026-1-14T023:00:00Z" have the 20
  // characters of a good text, but a sign or a shifted separator where a digit belongs. The later
  // rows have the right form and fail on their values, such as 30 February, hour 24 or second 60.
  const char* texts[] = {
      "",
      "2026-12-14T23:00:00",
      "2026-12-14T23:00:00z",
      "2026-12-14t23:00:00Z",
      "2026-12-14 23:00:00Z",
      "2026-12-14T23:00:00Z ",
      " 2026-12-14T23:00:00Z",
      "2026-12-14T23:00:00+00:00",
      "2026-12-14T23:00Z",
      "26-12-14T23:00:00Z",
      "+026-12-14T23:00:00Z",
      "2026-1-14T023:00:00Z",
      "2026/12/14T23:00:00Z",
      "2026-02-30T10:00:00Z",
      "2025-02-29T10:00:00Z",
      "2026-13-01T00:00:00Z",
      "2026-00-10T00:00:00Z",
      "2026-12-00T00:00:00Z",
      "2026-12-14T24:00:00Z",
      "2026-12-14T23:60:00Z",
      "2026-12-14T23:00:60Z",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseUtcText(text), std::nullopt);
  }
}

}  // namespace
}  // namespace tovrek::scheduler
