#include "scheduler/task_texts.h"

#include <gtest/gtest.h>

namespace tovrek::scheduler {
namespace {

TEST(TaskTexts, CountdownTextSplitsHoursMinutesSecondsWithoutLeadingZeros) {
  struct Row {
    int64_t seconds;
    const char* text;
  };
  const Row rows[] = {
      {0, "距离您设定的任务还有0小时0分钟0秒"},         {5, "距离您设定的任务还有0小时0分钟5秒"},
      {59, "距离您设定的任务还有0小时0分钟59秒"},       {60, "距离您设定的任务还有0小时1分钟0秒"},
      {3599, "距离您设定的任务还有0小时59分钟59秒"},    {3600, "距离您设定的任务还有1小时0分钟0秒"},
      {3725, "距离您设定的任务还有1小时2分钟5秒"},      {17939, "距离您设定的任务还有4小时58分钟59秒"},
      {172798, "距离您设定的任务还有47小时59分钟58秒"}, {-3, "距离您设定的任务还有0小时0分钟0秒"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(CountdownText(row.seconds), row.text);
  }
}

TEST(TaskTexts, TimeLeftInEachOfItsForms) {
  struct Row {
    int64_t seconds;
    const char* countdown;
    const char* tip;
    const char* status;
  };
  const Row rows[] = {
      {-3, "0小时0分钟0秒", "0秒", "0分00秒"},
      {0, "0小时0分钟0秒", "0秒", "0分00秒"},
      {5, "0小时0分钟5秒", "5秒", "0分05秒"},
      {59, "0小时0分钟59秒", "59秒", "0分59秒"},
      {60, "0小时1分钟0秒", "1分00秒", "1分00秒"},
      {725, "0小时12分钟5秒", "12分05秒", "12分05秒"},
      {3599, "0小时59分钟59秒", "59分59秒", "59分59秒"},
      {3600, "1小时0分钟0秒", "1小时00分00秒", "1小时00分00秒"},
      {3725, "1小时2分钟5秒", "1小时02分05秒", "1小时02分05秒"},
      {172798, "47小时59分钟58秒", "47小时59分58秒", "47小时59分58秒"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(row.countdown, TimeLeftText(row.seconds, TimeLeftForm::Countdown));
    EXPECT_EQ(row.tip, TimeLeftText(row.seconds, TimeLeftForm::Tip));
    EXPECT_EQ(row.status, TimeLeftText(row.seconds, TimeLeftForm::Status));
  }
}

TEST(TaskTexts, WarningTextNamesThePowerAction) {
  EXPECT_EQ(WarningText("关闭计算机"), "您的计算机将在30秒后关闭计算机");
  EXPECT_EQ(WarningText("重启计算机"), "您的计算机将在30秒后重启计算机");
  EXPECT_EQ(WarningText("注销计算机"), "您的计算机将在30秒后注销计算机");
  EXPECT_EQ(WarningText(""), "您的计算机将在30秒后");
}

TEST(TaskTexts, SelfCloseTextKeepsFourBlanksBeforeTheNumber) {
  struct Row {
    int left;
    const char* text;
  };
  const Row rows[] = {
      {9, "本窗口10秒后自动关闭    9"},
      {1, "本窗口10秒后自动关闭    1"},
      {0, "本窗口10秒后自动关闭    0"},
      {10, "本窗口10秒后自动关闭    10"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.left);
    EXPECT_EQ(SelfCloseText(row.left), row.text);
  }
}

}  // namespace
}  // namespace tovrek::scheduler
