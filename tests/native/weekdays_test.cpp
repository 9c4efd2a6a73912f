/*
 * Checks repeating tasks that run on chosen weekdays, numbered 1 for Monday to 7 for Sunday and
 * held as one bit per day. The tests follow such a set along its way: read from text, used to find
 * the next due instant in a zone with summer time, written out with a kept task, read back, and
 * used to decide what a start after a missed instant does.
 */
#include "scheduler/weekdays.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "native/european_zone.h"
#include "scheduler/kept_task.h"

namespace tovrek::scheduler {
namespace {

// Turns a UTC text into an instant. A text that can't be parsed has no value, and value() then
// throws, so a mistyped row fails its test instead of comparing wrong instants.
int64_t Utc(const char* text) { return ParseUtcText(text).value(); }

TEST(Weekdays, TheWeekdayOfADate) {
  EXPECT_EQ(IsoWeekday({1970, 1, 1}), 4);
  EXPECT_EQ(IsoWeekday({2026, 12, 14}), 1);
  EXPECT_EQ(IsoWeekday({2026, 12, 19}), 6);
  EXPECT_EQ(IsoWeekday({2026, 12, 20}), 7);
  // Four days before 1 January 1970, which was a Thursday: a date before that day must still give
  // a number from 1 to 7.
  EXPECT_EQ(IsoWeekday({1969, 12, 28}), 7);
  EXPECT_EQ(WeekdayName(1), "周一");
  EXPECT_EQ(WeekdayName(7), "周日");
}

TEST(Weekdays, TextsOfTheCommandLineAndTheFile) {
  struct Row {
    const char* text;
    std::optional<Weekdays> days;  // nullopt: refused
    const char* kept;              // how the file keeps it
  };
  // The file keeps the days spelled out, in rising order and without repeats, however they were
  // typed: 5,5,1-1 becomes 1,5. A range may not run backwards, so 5-1 is refused and does not wrap
  // over the weekend, and a space or an empty entry refuses the whole text.
  const Row rows[] = {
      {"1-5", kWorkdays, "1,2,3,4,5"},
      {"6,7", kWeekend, "6,7"},
      {"1,3,5", DayBit(1) | DayBit(3) | DayBit(5), "1,3,5"},
      {"1-3,6", DayBit(1) | DayBit(2) | DayBit(3) | DayBit(6), "1,2,3,6"},
      {"1-7", kEveryDay, "1,2,3,4,5,6,7"},
      {"3", DayBit(3), "3"},
      {"5,5,1-1", DayBit(1) | DayBit(5), "1,5"},
      {"", std::nullopt, ""},
      {"0", std::nullopt, ""},
      {"8", std::nullopt, ""},
      {"5-1", std::nullopt, ""},
      {"1,,2", std::nullopt, ""},
      {"1-5,", std::nullopt, ""},
      {",1", std::nullopt, ""},
      {"1-", std::nullopt, ""},
      {"1 ,2", std::nullopt, ""},
      {"一", std::nullopt, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto parsed = ParseWeekdays(row.text);
    if (row.days) {
      ASSERT_TRUE(std::holds_alternative<Weekdays>(parsed));
      EXPECT_EQ(std::get<Weekdays>(parsed), *row.days);
      EXPECT_EQ(WeekdaysText(*row.days), row.kept);
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
      // The refusal is a message that ends with the text as it was given, so the user sees what
      // was not understood.
      EXPECT_EQ(std::get<std::string>(parsed), std::string("星期应为1到7的数字，如 1-5、6,7、1,3,5：") + row.text);
    }
  }
}

TEST(Weekdays, TheNextInstantIsOnTheFirstChosenDay) {
  EuropeanZone zone;  // UTC+1 in winter, UTC+2 from 2027-03-28
  struct Row {
    const char* name;
    Weekdays days;
    const char* time;
    const char* after;  // UTC
    const char* next;   // UTC
  };
  // The next instant lies strictly after the given one: 18:00 in winter is 17:00Z, and starting
  // from exactly 17:00Z gives the next chosen day. The wall clock is kept across the change, so
  // 18:00 on Monday 29 March 2027 is 16:00Z. On 28 March 02:30 does not exist; the result, 01:30Z,
  // is 03:30 on the new summer time.
  const Row rows[] = {
      {"a workday, its time still ahead today", kWorkdays, "18:00:00", "2026-12-14T16:00:00Z", "2026-12-14T17:00:00Z"},
      {"a workday, its time passed: tomorrow", kWorkdays, "18:00:00", "2026-12-14T17:00:00Z", "2026-12-15T17:00:00Z"},
      {"Friday evening to Monday", kWorkdays, "18:00:00", "2026-12-18T17:30:00Z", "2026-12-21T17:00:00Z"},
      {"the weekend from Monday", kWeekend, "09:00:00", "2026-12-14T08:00:00Z", "2026-12-19T08:00:00Z"},
      {"one day a week, just passed", DayBit(1), "18:00:00", "2026-12-14T17:00:00Z", "2026-12-21T17:00:00Z"},
      {"every day", kEveryDay, "18:00:00", "2026-12-19T17:00:00Z", "2026-12-20T17:00:00Z"},
      {"a Monday across the spring change", DayBit(1), "18:00:00", "2027-03-22T17:00:00Z", "2027-03-29T16:00:00Z"},
      {"Sunday's skipped hour comes an hour later", DayBit(7), "02:30:00", "2027-03-27T12:00:00Z",
       "2027-03-28T01:30:00Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NextDailyInstant(row.time, Utc(row.after), zone, row.days), std::optional<int64_t>(Utc(row.next)));
  }
}

TEST(Weekdays, AKeptRepeatingTaskKeepsItsDaysAndAnOlderFileMeansEveryDay) {
  const int64_t now = Utc("2026-12-14T12:00:00Z");
  const KeptTask workdays{.action = system::TaskAction::ShutDown,
                          .dueUtc = Utc("2026-12-14T17:00:00Z"),
                          .clockTime = true,
                          .daily = true,
                          .timeOfDay = "18:00:00",
                          .days = kWorkdays};
  const KeptValues values = KeptTaskValues(workdays, now);
  // The days come last of the seven values, which the check of values.back() relies on.
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(values.back(), (std::pair<std::string_view, std::string>{kept_key::kDays, "1,2,3,4,5"}));
  // As the file's reader gives the values: the argument's quotes taken off.
  auto reader = [&](bool withDays) {
    // Looks a key up as the file's reader would; without withDays the days are reported missing,
    // as in a file written before they were kept.
    return [&values, withDays](std::string_view key) -> std::optional<std::string> {
      for (const auto& [k, v] : values) {
        if (k != key || (!withDays && k == kept_key::kDays)) continue;
        // Cuts the first and the last character, so the argument has to be written with its quotes
        // even when it is empty, as it is here.
        return k == kept_key::kArgument ? v.substr(1, v.size() - 2) : v;
      }
      return std::nullopt;
    };
  };
  EXPECT_EQ(ReadKeptTask(reader(true), now), workdays);
  const std::optional<KeptTask> older = ReadKeptTask(reader(false), now);
  ASSERT_TRUE(older);
  // A missing entry must widen to every day, so a daily task from an older file goes on running
  // daily.
  EXPECT_EQ(older->days, kEveryDay);
  // Missed on a Friday night, it comes back on Monday.
  EuropeanZone zone;
  // At 23:00Z on 18 December it is already midnight in the zone and Saturday begins. Saturday and
  // Sunday are not chosen, so the next instant is Monday the 21st at 18:00, or 17:00Z.
  const StartDecision decision = DecideAtStart(workdays, Utc("2026-12-18T23:00:00Z"), zone);
  EXPECT_EQ(decision.kind, StartDecision::Kind::MissedNextDay);
  EXPECT_EQ(decision.dueUtc, Utc("2026-12-21T17:00:00Z"));
}

}  // namespace
}  // namespace tovrek::scheduler
