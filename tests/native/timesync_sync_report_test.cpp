#include "timesync/sync_report.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrek::timesync {
namespace {

constexpr int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;

TEST(SyncReportTest, ChangesInWords) {
  struct Row {
    int64_t offsetMs;
    const char* change;
  };
  const Row rows[] = {
      {3'249, "+3.2 秒"},
      {-3'299, "-3.3 秒"},
      {0, "+0.0 秒"},
      {49, "+0.0 秒"},
      {59'949, "+59.9 秒"},
      // 5
      {59'950, "+1 分 0 秒"},
      {kMinute, "+1 分 0 秒"},
      {-(5 * kMinute + 3'400), "-5 分 3 秒"},
      {-(5 * kMinute + 3'500), "-5 分 4 秒"},
      {kHour - 501, "+59 分 59 秒"},
      // 10
      {kHour - 40, "+1 小时 0 分 0 秒"},
      {2 * kHour + 15 * kMinute + 3 * kSecond, "+2 小时 15 分 3 秒"},
      {kDay - 31 * kSecond, "+23 小时 59 分 29 秒"},
      {kDay - 30 * kSecond, "+1 天 0 小时 0 分"},
      {kDay - 30'400, "+23 小时 59 分 30 秒"},
      {-(3 * kDay + 2 * kHour + 15 * kMinute + 29 * kSecond), "-3 天 2 小时 15 分"},
      // 15
      {-(3 * kDay + 2 * kHour + 15 * kMinute + 30 * kSecond), "-3 天 2 小时 16 分"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.offsetMs);
    EXPECT_EQ(row.change, ChangeText(row.offsetMs));
  }
}

TEST(SyncReportTest, OnlyAChangeOfMoreThanTwelveHoursAsksAndOnlyAQuarterSecondIsLeft) {
  struct Row {
    int64_t offsetMs;
    bool asks;
    bool alreadyRight;
  };
  const Row rows[] = {
      {0, false, true},
      {249, false, true},
      {-249, false, true},
      {250, false, false},
      {-250, false, false},
      {12 * kHour, false, false},
      {-12 * kHour, false, false},
      {12 * kHour + 1, true, false},
      {-12 * kHour - 1, true, false},
      {400 * kDay, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.offsetMs);
    EXPECT_EQ(row.asks, NeedsConfirmation(row.offsetMs));
    EXPECT_EQ(row.alreadyRight, IsAlreadyRight(row.offsetMs));
  }
}

TEST(SyncReportTest, TheQuestionAndTheDetailsLines) {
  const int64_t leap = 3 * kDay + 2 * kHour + 15 * kMinute + 20 * kSecond;
  EXPECT_EQ("系统时间与标准时间相差 3 天 2 小时 15 分，确定要校正吗？", LargeChangeQuestion(leap));
  EXPECT_EQ("系统时间与标准时间相差 3 天 2 小时 15 分，确定要校正吗？", LargeChangeQuestion(-leap));
  EXPECT_EQ("time-a-g.nist.gov：已校正 +3.2 秒（往返 84 毫秒）", CorrectedDetails("time-a-g.nist.gov", 3'200, 84));
  EXPECT_EQ("ntp.ntsc.ac.cn：误差 0.1 秒，无需校正", AlreadyRightDetails("ntp.ntsc.ac.cn", -120));
  EXPECT_EQ("ntp.aliyun.com：相差 -3 天 2 小时 15 分，未校正", DeclinedDetails("ntp.aliyun.com", -leap));
  EXPECT_EQ("time.nist.gov：需校正 +1 小时 0 分 0 秒，系统拒绝：客户端没有所需的特权。",
            RefusedDetails("time.nist.gov", kHour, "客户端没有所需的特权。"));
  EXPECT_EQ("time.nist.gov：需校正 +1.0 秒，系统拒绝", RefusedDetails("time.nist.gov", kSecond, ""));
  EXPECT_EQ("所问的 14 台服务器都没有回答", NoAnswerDetails(14));
  EXPECT_EQ("服务器没有回答", NoAnswerDetails(1));
  EXPECT_EQ("收到 3 个回答，都不可用（最后一个来自 time-b-b.nist.gov：服务器报告自身时间不可靠）",
            UnusableAnswersDetails(3, "time-b-b.nist.gov", kUnhealthyReason));
}

}  // namespace
}  // namespace tovrek::timesync
