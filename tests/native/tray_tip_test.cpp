#include "app/tray_tip.h"

#include <gtest/gtest.h>

#include "scheduler/task_texts.h"

namespace tovrek::app {
namespace {

TEST(TrayTip, NamesTheTaskItsInstantAndTheTimeLeftWhileOneRuns) {
  struct Row {
    bool running;
    const char* caption;
    const char* due;
    std::optional<int64_t> left;
    const char* tip;
  };
  const Row rows[] = {
      {false, "关闭计算机", "23:30:00", 725, "Tovrek2010 v2.1"},
      {true, "关闭计算机", "23:30:00", 725, "Tovrek2010 v2.1 - 关闭计算机 23:30:00（还有 12分05秒）"},
      {true, "消息提醒", "08:00:00", 3725, "Tovrek2010 v2.1 - 消息提醒 08:00:00（还有 1小时02分05秒）"},
      {true, "重启计算机", "00:00:09", 9, "Tovrek2010 v2.1 - 重启计算机 00:00:09（还有 9秒）"},
      {true, "打开网页", "10:00:00", std::nullopt, "Tovrek2010 v2.1 - 打开网页 10:00:00"},
      {true, "注销计算机", "10:00:00", 0, "Tovrek2010 v2.1 - 注销计算机 10:00:00（还有 0秒）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tip);
    EXPECT_EQ(TrayTipText(row.running, row.caption, row.due, row.left), row.tip);
  }
}

TEST(TrayTip, TimeLeftKeepsTwoDigitsBelowTheLargestUnit) {
  using scheduler::TimeLeftForm;
  using scheduler::TimeLeftText;
  EXPECT_EQ(TimeLeftText(60, TimeLeftForm::Tip), "1分00秒");
  EXPECT_EQ(TimeLeftText(3600, TimeLeftForm::Tip), "1小时00分00秒");
  EXPECT_EQ(TimeLeftText(299 * 60, TimeLeftForm::Tip), "4小时59分00秒");
  EXPECT_EQ(TimeLeftText(-3, TimeLeftForm::Tip), "0秒");
}

}  // namespace
}  // namespace tovrek::app
