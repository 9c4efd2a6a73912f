// The next instant of a daily task: the first local showing of its time strictly after a given instant, through
// a time zone with daylight saving.
#include "scheduler/kept_task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "native/european_zone.h"
#include "scheduler/civil_time.h"

namespace tovrek::scheduler {
namespace {

int64_t Utc(const char* text) {
  const std::optional<int64_t> utc = ParseUtcText(text);
  if (!utc) ADD_FAILURE() << "not an instant: " << text;
  return utc.value_or(0);
}

TEST(NextDailyInstant, FirstLocalShowingOfTheTimeStrictlyAfter) {
  struct Row {
    const char* what;
    const char* time;
    const char* after;
    const char* expected;
  };
  const Row rows[] = {
      // Winter, UTC+1: 12:00Z is 13:00 local.
      {"passed today: tomorrow", "08:00:00", "2026-01-15T12:00:00Z", "2026-01-16T07:00:00Z"},
      {"still ahead today: today", "20:00:00", "2026-01-15T12:00:00Z", "2026-01-15T19:00:00Z"},
      {"exactly now: tomorrow", "08:00:00", "2026-01-15T07:00:00Z", "2026-01-16T07:00:00Z"},
      {"a second before: today", "08:00:00", "2026-01-15T06:59:59Z", "2026-01-15T07:00:00Z"},
      {"midnight, from the afternoon", "00:00:00", "2026-01-15T12:00:00Z", "2026-01-15T23:00:00Z"},
      {"midnight, a second before it", "00:00:00", "2026-01-15T22:59:59Z", "2026-01-15T23:00:00Z"},
      {"midnight, exactly at it", "00:00:00", "2026-01-15T23:00:00Z", "2026-01-16T23:00:00Z"},
      {"the local date, not the UTC one", "00:15:00", "2026-01-15T23:30:00Z", "2026-01-16T23:15:00Z"},
      {"the last second of the day", "23:59:59", "2026-01-15T12:00:00Z", "2026-01-15T22:59:59Z"},
      // Spring change on 2026-03-29: 08:00 CET then 08:00 CEST, 23 hours later.
      {"into summer time", "08:00:00", "2026-03-28T07:00:00Z", "2026-03-29T06:00:00Z"},
      // Autumn change on 2026-10-25: 08:00 CEST then 08:00 CET, 25 hours later.
      {"into winter time", "08:00:00", "2026-10-24T06:00:00Z", "2026-10-25T07:00:00Z"},
      // The same in another year, whose changes fall on other dates (2027-03-28 and 2027-10-31).
      {"into summer time, 2027", "08:00:00", "2027-03-27T07:00:00Z", "2027-03-28T06:00:00Z"},
      {"into winter time, 2027", "08:00:00", "2027-10-30T06:00:00Z", "2027-10-31T07:00:00Z"},
      // 02:30 does not exist on 2026-03-29: taken with the winter offset, it is the instant shown as 03:30 CEST.
      {"inside the spring gap", "02:30:00", "2026-03-28T12:00:00Z", "2026-03-29T01:30:00Z"},
      {"the day after the gap", "02:30:00", "2026-03-29T01:30:00Z", "2026-03-30T00:30:00Z"},
      // 02:30 shows twice on 2026-10-25 (00:30Z and 01:30Z): the first counts, and only once.
      {"shown twice: the first", "02:30:00", "2026-10-24T12:00:00Z", "2026-10-25T00:30:00Z"},
      {"shown twice: not again", "02:30:00", "2026-10-25T00:30:00Z", "2026-10-26T01:30:00Z"},
  };
  const EuropeanZone zone;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(NextDailyInstant(row.time, Utc(row.after), zone), Utc(row.expected));
  }
}

TEST(NextDailyInstant, NoInstantForATextThatIsNoTimeOfDay) {
  const EuropeanZone zone;
  for (const char* time : {"", "24:00:00", "8:00:00", "08:00", "08:00:00 ", "08:60:00"}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(NextDailyInstant(time, Utc("2026-01-15T12:00:00Z"), zone), std::nullopt);
  }
}

}  // namespace
}  // namespace tovrek::scheduler
