// Texts of the clock panel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/clock_format.h"

namespace tovrek::app {
namespace {

TEST(RunningTimeText, WholeSecondsAsHoursMinutesAndSeconds) {
  struct Row {
    std::uint64_t milliseconds;
    const char* expected;
  };
  const std::vector<Row> rows = {
      {0, " 您的计算机已经运行0小时0分钟0秒钟"},
      {999, " 您的计算机已经运行0小时0分钟0秒钟"},
      {59999, " 您的计算机已经运行0小时0分钟59秒钟"},
      {60000, " 您的计算机已经运行0小时1分钟0秒钟"},
      {3599999, " 您的计算机已经运行0小时59分钟59秒钟"},
      {3661000, " 您的计算机已经运行1小时1分钟1秒钟"},
      {90000000, " 您的计算机已经运行25小时0分钟0秒钟"},  // hours are not folded into days
      // Past 2^31 ms (the signed 32-bit limit) and 2^32 ms (where a 32-bit tick count wraps).
      {2147483648ull, " 您的计算机已经运行596小时31分钟23秒钟"},
      {4294967296ull, " 您的计算机已经运行1193小时2分钟47秒钟"},
      {1099511627776ull, " 您的计算机已经运行305419小时53分钟47秒钟"},
      {UINT64_MAX, " 您的计算机已经运行5124095576030小时25分钟51秒钟"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.milliseconds << " ms");
    EXPECT_EQ(RunningTimeText(row.milliseconds), row.expected);
  }
}

TEST(ClockDigits, EveryValueReadsInTwoDigits) {
  struct Row {
    int value;
    const char* tens;
    const char* units;
  };
  const std::vector<Row> rows = {
      {0, "0", "0"}, {5, "0", "5"}, {9, "0", "9"}, {10, "1", "0"}, {23, "2", "3"}, {59, "5", "9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "value " << row.value);
    const std::array<std::string, 2> digits = ClockDigits(row.value);
    EXPECT_EQ(digits[0], row.tens);
    EXPECT_EQ(digits[1], row.units);
  }
}

TEST(ClockDigits, WholeTimesOfDay) {
  struct Row {
    int hour, minute, second;
    const char* expected;
  };
  const std::vector<Row> rows = {{0, 0, 0, "000000"}, {9, 5, 7, "090507"}, {23, 59, 59, "235959"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    std::string shown;
    for (int value : {row.hour, row.minute, row.second}) {
      for (const std::string& digit : ClockDigits(value)) shown += digit;
    }
    EXPECT_EQ(shown, row.expected);
  }
}

TEST(DateTexts, DayAndMonthInTwoDigitsAndTheYear) {
  struct Row {
    int value;
    const char* expected;
  };
  const std::vector<Row> rows = {{1, "01"}, {9, "09"}, {10, "10"}, {12, "12"}, {31, "31"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "value " << row.value);
    EXPECT_EQ(TwoDigitText(row.value), row.expected);
  }
  EXPECT_EQ(YearText(2011), "2011");
  EXPECT_EQ(YearText(2010), "2010");
  // 7 March 2011 as the panel shows it, month/day/year.
  EXPECT_EQ(TwoDigitText(3) + "/" + TwoDigitText(7) + "/" + YearText(2011), "03/07/2011");
}

TEST(Weekday, CivilDatesGiveMondayOneToSundaySeven) {
  struct Row {
    int year, month, day;
    int number;
  };
  const std::vector<Row> rows = {
      {2011, 1, 2, 7},  {2011, 1, 3, 1},  {2000, 2, 29, 2},  {2100, 3, 1, 1},  {1900, 1, 1, 1},
      {2038, 1, 19, 2}, {1601, 1, 1, 1},  {9999, 12, 31, 5}, {2011, 2, 29, 0}, {2011, 13, 1, 0},
      {2011, 0, 1, 0},  {2011, 4, 31, 0}, {2011, 1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.day);
    EXPECT_EQ(WeekdayNumber(row.year, row.month, row.day), row.number);
  }
}

TEST(Weekday, Captions) {
  const std::vector<const char*> captions = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
  for (int number = 1; number <= 7; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(WeekdayCaption(number), captions[static_cast<std::size_t>(number - 1)]);
  }
  EXPECT_EQ(WeekdayCaption(0), "");
  EXPECT_EQ(WeekdayCaption(8), "");
  EXPECT_EQ(WeekdayCaption(WeekdayNumber(2011, 1, 2)), "星期日");
  EXPECT_EQ(WeekdayCaption(WeekdayNumber(2011, 1, 3)), "星期一");
}

TEST(LabelColour, ChannelsAreTheWholePartOfDrawTimes255) {
  struct Row {
    double draw;
    int channel;
  };
  const std::vector<Row> rows = {
      {0.0, 0},
      {0.0039, 0},
      {0.004, 1},
      {0.2, 51},
      {0.5, 127},
      {0.999, 254},
      {0.9999999999, 254},
      // Outside the generator's range: held at the ends, so never 255.
      {1.0, 254},
      {7.5, 254},
      {-0.5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "draw " << row.draw);
    EXPECT_EQ(LabelColourFromDraws(row.draw, 0.0, 0.0).red, row.channel);
    EXPECT_EQ(LabelColourFromDraws(0.0, row.draw, 0.0).green, row.channel);
    EXPECT_EQ(LabelColourFromDraws(0.0, 0.0, row.draw).blue, row.channel);
  }
  const RgbColour mixed = LabelColourFromDraws(0.2, 0.5, 0.999);
  EXPECT_EQ(mixed.red, 51);
  EXPECT_EQ(mixed.green, 127);
  EXPECT_EQ(mixed.blue, 254);
}

}  // namespace
}  // namespace tovrek::app
