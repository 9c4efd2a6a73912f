#include "timesync/daytime_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {
namespace {

using system::UtcTime;

constexpr int64_t kEightHoursMs = 8 * 3600 * 1000;

std::string Reply(std::string_view dateAndTime, char health = '0', bool leadingLineFeed = true) {
  std::string line = "55490 ";
  line += dateAndTime;
  line += " 00 0 ";
  line += health;
  line += " 150.0 UTC(NIST) * \n";
  return leadingLineFeed ? std::string("\n").append(line) : line;
}

TEST(ParseDaytimeReplyTest, ReadsTheUtcDateAndTimeOfUsableReplies) {
  struct Row {
    std::string reply;
    std::optional<UtcTime> expected;
  };
  const Row rows[] = {
      {Reply("10-10-21 06:30:00"), UtcTime{2010, 10, 21, 6, 30, 0, 0}},
      {Reply("10-12-31 20:15:00"), UtcTime{2010, 12, 31, 20, 15, 0, 0}},
      {Reply("10-10-21 06:30:00", '0', false), UtcTime{2010, 10, 21, 6, 30, 0, 0}},  // no leading line feed
      {std::string("\r\n").append(Reply("24-02-29 23:59:59").substr(1)), UtcTime{2024, 2, 29, 23, 59, 59, 0}},
      {Reply("99-12-31 00:00:00"), UtcTime{2099, 12, 31, 0, 0, 0, 0}},
      {Reply("10-10-21 06:30:00").substr(0, 31), UtcTime{2010, 10, 21, 6, 30, 0, 0}},  // ends at the health
      // Health: only "0" is healthy.
      {Reply("10-10-21 06:30:00", '1'), std::nullopt},
      {Reply("10-10-21 06:30:00", '2'), std::nullopt},
      {Reply("10-10-21 06:30:00", '4'), std::nullopt},
      {Reply("10-10-21 06:30:00", ' '), std::nullopt},
      // Short replies: a first piece, nothing, only line feeds.
      {Reply("10-10-21 06:30:00").substr(0, 30), std::nullopt},
      {Reply("10-10-21 06:30:00").substr(0, 12), std::nullopt},
      {"", std::nullopt},
      {"\n\n\r\n", std::nullopt},
      // Impossible dates and times.
      {Reply("10-13-01 06:30:00"), std::nullopt},
      {Reply("10-00-01 06:30:00"), std::nullopt},
      {Reply("10-02-31 06:30:00"), std::nullopt},
      {Reply("10-02-29 06:30:00"), std::nullopt},  // 2010 is no leap year
      {Reply("10-04-31 06:30:00"), std::nullopt},
      {Reply("10-10-00 06:30:00"), std::nullopt},
      {Reply("10-10-21 24:00:00"), std::nullopt},
      {Reply("10-10-21 23:60:00"), std::nullopt},
      {Reply("10-10-21 23:59:60"), std::nullopt},
      // Not the format.
      {Reply("10/10/21 06:30:00"), std::nullopt},
      {Reply("10-10-21 06.30.00"), std::nullopt},
      {Reply("1a-10-21 06:30:00"), std::nullopt},
      {Reply("10-10-21 6:30:00 "), std::nullopt},
      {"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", std::nullopt},
      {std::string(60, '0'), std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].reply);
    EXPECT_EQ(rows[i].expected, ParseDaytimeReply(rows[i].reply));
  }
}

// The times the reply names are UTC; on a machine eight hours east of Greenwich the clock then reads them
// eight hours later, across the end of the day, month and year.
TEST(ParseDaytimeReplyTest, LocalTimeEightHoursEastOfUtc) {
  struct Row {
    const char* dateAndTime;
    UtcTime local;
  };
  const Row rows[] = {
      {"10-10-21 06:30:00", {2010, 10, 21, 14, 30, 0, 0}}, {"10-12-31 20:15:00", {2011, 1, 1, 4, 15, 0, 0}},
      {"10-12-31 16:00:00", {2011, 1, 1, 0, 0, 0, 0}},     {"10-12-31 15:59:59", {2010, 12, 31, 23, 59, 59, 0}},
      {"12-02-28 16:00:00", {2012, 2, 29, 0, 0, 0, 0}},    {"11-02-28 16:00:00", {2011, 3, 1, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dateAndTime);
    const std::optional<UtcTime> named = ParseDaytimeReply(Reply(row.dateAndTime));
    ASSERT_TRUE(named);
    EXPECT_EQ(row.local, AddMilliseconds(*named, kEightHoursMs));
  }
}

TEST(CheckReplyProgressTest, TheLineEndsAtTheLineFeedAfterItsText) {
  const std::string reply = Reply("10-10-21 06:30:00");
  EXPECT_EQ(ReplyProgress::Incomplete, CheckReplyProgress(""));
  EXPECT_EQ(ReplyProgress::Incomplete, CheckReplyProgress("\n"));  // only the leading line feed
  EXPECT_EQ(ReplyProgress::Incomplete, CheckReplyProgress(reply.substr(0, reply.size() - 1)));
  EXPECT_EQ(ReplyProgress::Complete, CheckReplyProgress(reply));
  EXPECT_EQ(ReplyProgress::Complete, CheckReplyProgress(reply.substr(1)));
  EXPECT_EQ(ReplyProgress::Incomplete, CheckReplyProgress(std::string(kMaxReplyBytes - 1, 'x')));
  EXPECT_EQ(ReplyProgress::TooLong, CheckReplyProgress(std::string(kMaxReplyBytes, 'x')));
  EXPECT_EQ(ReplyProgress::TooLong, CheckReplyProgress(std::string(kMaxReplyBytes, '\n')));
  EXPECT_EQ(ReplyProgress::TooLong, CheckReplyProgress(std::string(kMaxReplyBytes, 'x') + "\n"));
}

TEST(UtcArithmeticTest, MillisecondsRoundTripAndCarry) {
  EXPECT_EQ(0, ToUnixMilliseconds({1970, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(1'287'642'600'000, ToUnixMilliseconds({2010, 10, 21, 6, 30, 0, 0}));
  EXPECT_EQ((UtcTime{1969, 12, 31, 23, 59, 59, 999}), FromUnixMilliseconds(-1));
  EXPECT_EQ((UtcTime{2011, 1, 1, 0, 0, 0, 250}), AddMilliseconds({2010, 12, 31, 23, 59, 59, 750}, 500));
  EXPECT_EQ((UtcTime{2000, 3, 1, 0, 0, 0, 0}), AddMilliseconds({2000, 2, 29, 23, 59, 59, 0}, 1000));
  EXPECT_EQ((UtcTime{2100, 3, 1, 0, 0, 0, 0}), AddMilliseconds({2100, 2, 28, 0, 0, 0, 0}, 86'400'000));
  for (int64_t ms : {int64_t{0}, int64_t{946'684'799'999}, int64_t{4'102'444'800'000}, int64_t{-86'400'001}})
    EXPECT_EQ(ms, ToUnixMilliseconds(FromUnixMilliseconds(ms))) << ms;
  EXPECT_FALSE(IsValidUtc({2010, 1, 1, 0, 0, 0, 1000}));
  EXPECT_TRUE(IsValidUtc({2000, 2, 29, 23, 59, 59, 999}));
  EXPECT_FALSE(IsValidUtc({1900, 2, 29, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace tovrek::timesync
