#include "scheduler/task_counts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovrek::scheduler {
namespace {

using Kind = ClockCount::Kind;

TEST(TimeText, TwoDigitsEachWithColons) {
  struct Row {
    int h, m, s;
    const char* text;
  };
  const Row rows[] = {
      {0, 0, 0, "00:00:00"},    {9, 5, 3, "09:05:03"},    {10, 0, 0, "10:00:00"},
      {12, 34, 56, "12:34:56"}, {23, 59, 59, "23:59:59"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TimeText(row.h, row.m, row.s), row.text);
  }
}

TEST(TimeText, TextOrderIsTimeOrderAcrossTheDay) {
  std::string previous = TimeText(0, 0, 0);
  for (int t = 1; t < kSecondsPerDay; t += 7) {
    const std::string text = TimeText(t / 3600, t / 60 % 60, t % 60);
    ASSERT_LT(previous, text) << t;
    previous = text;
  }
}

TEST(CountToClockTime, TodayCountsUpToTheTargetAndRefusesThePast) {
  struct Row {
    const char* target;
    const char* now;
    ClockCount expected;
  };
  const Row rows[] = {
      {"12:00:00", "10:00:00", {Kind::Armed, 7200}},
      {"10:00:01", "10:00:00", {Kind::Armed, 1}},
      {"23:59:59", "00:00:00", {Kind::Armed, 86399}},
      {"10:30:15", "09:45:50", {Kind::Armed, 2665}},
      // One second before now is refused.
      {"09:59:59", "10:00:00", {Kind::TimePassed, 0}},
      {"10:00:00", "12:00:00", {Kind::TimePassed, 0}},
      {"00:00:00", "23:59:59", {Kind::TimePassed, 0}},
      // The second that is already passing is refused too, never armed from a stale count.
      {"10:00:00", "10:00:00", {Kind::TimePassed, 0}},
      {"00:00:00", "00:00:00", {Kind::TimePassed, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.target) + " vs " + row.now);
    const ClockCount got = CountToClockTime(kDayToday, row.target, row.now);
    EXPECT_EQ(got.kind, row.expected.kind);
    if (row.expected.kind == Kind::Armed) {
      EXPECT_EQ(got.seconds, row.expected.seconds);
    }
  }
}

TEST(CountToClockTime, TomorrowAddsOrSubtractsFromAWholeDay) {
  struct Row {
    const char* target;
    const char* now;
    int32_t seconds;
  };
  const Row rows[] = {
      {"00:00:00", "23:59:59", 1},     {"10:00:00", "10:00:00", 86400},  {"12:00:00", "10:00:00", 93600},
      {"10:00:00", "12:00:00", 79200}, {"23:59:59", "00:00:00", 172799},  // the largest count, beyond 16 bits
      {"00:00:00", "00:00:00", 86400}, {"10:00:01", "10:00:00", 86401},  {"09:59:59", "10:00:00", 86399},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.target) + " vs " + row.now);
    const ClockCount got = CountToClockTime(kDayTomorrow, row.target, row.now);
    EXPECT_EQ(got, (ClockCount{Kind::Armed, row.seconds}));
  }
}

TEST(CountToClockTime, TomorrowIsAlwaysOneDayMoreThanTodayWhenTodayArms) {
  // Over a spread of pairs, "tomorrow" is "today" plus 86400 whenever today arms,
  // and lands in (0, 86400] whenever today is refused.
  for (int target = 0; target < kSecondsPerDay; target += 3607) {
    for (int now = 0; now < kSecondsPerDay; now += 5003) {
      const std::string t = TimeText(target / 3600, target / 60 % 60, target % 60);
      const std::string n = TimeText(now / 3600, now / 60 % 60, now % 60);
      SCOPED_TRACE(t + " vs " + n);
      const ClockCount today = CountToClockTime(kDayToday, t, n);
      const ClockCount tomorrow = CountToClockTime(kDayTomorrow, t, n);
      ASSERT_EQ(tomorrow.kind, Kind::Armed);
      if (today.kind == Kind::Armed) {
        EXPECT_EQ(tomorrow.seconds, today.seconds + kSecondsPerDay);
      } else {
        EXPECT_GT(tomorrow.seconds, 0);
        EXPECT_LE(tomorrow.seconds, kSecondsPerDay);
        EXPECT_EQ(tomorrow.seconds, kSecondsPerDay - (now - target));
      }
    }
  }
}

TEST(CountToClockTime, MalformedTimeTextsArmNothing) {
  const char* bad[] = {"", "10:00", "10:00:00 ", "1:00:00", "10-00-00", "24:00:00", "10:60:00", "10:00:60", "ab:cd:ef"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CountToClockTime(kDayTomorrow, text, "10:00:00").kind, Kind::TimePassed);
    EXPECT_EQ(CountToClockTime(kDayTomorrow, "10:00:00", text).kind, Kind::TimePassed);
    EXPECT_EQ(CountToClockTime(kDayToday, "23:59:59", text).kind, Kind::TimePassed);
  }
}

TEST(CountDelay, AcceptsOnlyMinutesStrictlyBetweenZeroAndThreeHundred) {
  struct Row {
    const char* text;
    std::optional<int16_t> seconds;
  };
  const Row rows[] = {
      {"1", 60},
      {"299", 17940},
      {"0.5", 30},
      {"12", 720},
      {"005", 300},
      {"1.", 60},
      {".5", 30},
      {"1.25", 75},
      {"299.5", 17970},
      {"0.01", 1},   // 0.6 s
      {"0.001", 0},  // above zero, so accepted; 0.06 s rounds to nothing
      {"300", std::nullopt},
      {"300.0", std::nullopt},
      {"301", std::nullopt},
      {"1000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0", std::nullopt},
      {"0.0", std::nullopt},
      {"000", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      {"1e2", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},  // a decimal comma is not read, whatever the locale
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    EXPECT_EQ(CountDelay(row.text), row.seconds);
  }
}

TEST(CountDelay, RoundsToTheNearestSecondWithHalvesToEven) {
  struct Row {
    const char* text;
    int16_t seconds;
  };
  const Row rows[] = {
      {"0.025", 2},                        // 1.5 s -> 2
      {"0.075", 4},                        // 4.5 s -> 4
      {"0.125", 8},                        // 7.5 s -> 8
      {"0.175", 10},                       // 10.5 s -> 10
      {"0.0250001", 2},                    // just above 1.5
      {"0.0749999", 4},                    // just below 4.5
      {"0.0750000000000000000000001", 5},  // above 4.5 only in the 25th decimal
      {"0.0750000000000000000000000", 4},
      {"0.0083", 0},         // 0.498 s
      {"0.0084", 1},         // 0.504 s
      {"1.0166", 61},        // 60.996 s
      {"299.99", 17999},     // 17999.4 s
      {"299.991", 17999},    // 17999.46 s
      {"299.9999", 18000},   // 17999.994 s: the largest counts still fit in 16 bits
      {"299.99999", 18000},  // 17999.9994 s
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(CountDelay(row.text), std::optional<int16_t>(row.seconds));
  }
}

TEST(CountDelay, EveryWholeMinuteIsSixtySeconds) {
  for (int minutes = 1; minutes < 300; ++minutes) {
    SCOPED_TRACE(minutes);
    EXPECT_EQ(CountDelay(std::to_string(minutes)), std::optional<int16_t>(minutes * 60));
  }
}

TEST(AcceptsTypedChar, DigitsAndBackspacePassEverythingElseIsDiscarded) {
  for (unsigned code = '0'; code <= '9'; ++code) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(AcceptsTypedChar(code));
  }
  EXPECT_TRUE(AcceptsTypedChar(8));  // Backspace
  const unsigned discarded[] = {13,  0,   7,   9,   27,  ' ', '.',    ',',    '-',    '+',
                                '/', ':', 'a', 'Z', 'e', 127, 0xFF10, 0x4E00, 8 + 256};
  for (unsigned code : discarded) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(AcceptsTypedChar(code));
  }
}

}  // namespace
}  // namespace tovrek::scheduler

namespace tovrek::scheduler {
namespace {

TEST(TimeOfDayAfter, AddsSecondsAndWrapsPastMidnight) {
  EXPECT_EQ(TimeOfDayAfter(23, 0, 0, 30 * 60), "23:30:00");
  EXPECT_EQ(TimeOfDayAfter(23, 59, 30, 45), "00:00:15");
  EXPECT_EQ(TimeOfDayAfter(12, 0, 0, 0), "12:00:00");
  EXPECT_EQ(TimeOfDayAfter(0, 0, 0, 86400 + 61), "00:01:01");
}

}  // namespace
}  // namespace tovrek::scheduler
