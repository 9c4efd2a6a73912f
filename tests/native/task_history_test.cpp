#include "scheduler/task_history.h"

#include <gtest/gtest.h>

#include <string>

#include "fixed_zones.h"
#include "scheduler/civil_time.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

int64_t UtcMs(const char* text, int ms = 0) { return ParseUtcText(text).value() * 1000 + ms; }

std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(TaskHistoryLine, EachEndingIsOneLineWithWhatTheTaskWas) {
  // 2027-01-02 18:00:00 in China is 10:00:00 UTC.
  const TaskDefinition shutdown{.action = TaskAction::ShutDown, .clockTime = true, .targetTime = "18:00:00"};
  const TaskDefinition reminder{.action = TaskAction::ShowReminder, .argument = "该开会了", .count = 600};
  const TaskDefinition program{.action = TaskAction::RunProgram, .argument = "C:\\Tools\\backup.exe"};
  struct Row {
    const char* name;
    TaskEnd end;
    const char* at;  // when it ended, UTC
    int atMs;
    const char* line;
  };
  const Row rows[] = {
      {"carried out on its instant",
       {.ending = TaskEnding::CarriedOut, .task = shutdown, .dueUtcMs = UtcMs("2027-01-02T10:00:00Z")},
       "2027-01-02T10:00:00Z",
       12,
       "2027-01-02 18:00:00  关闭计算机 18:00:00  已执行"},
      {"a reminder carried out: its text",
       {.ending = TaskEnding::CarriedOut, .task = reminder, .dueUtcMs = UtcMs("2027-01-02T10:10:00Z")},
       "2027-01-02T10:10:00Z",
       0,
       "2027-01-02 18:10:00  消息提醒 18:10:00 「该开会了」  已执行"},
      {"cancelled from the task panel",
       {.ending = TaskEnding::Cancelled, .task = shutdown, .dueUtcMs = UtcMs("2027-01-02T10:00:00Z")},
       "2027-01-02T09:40:12Z",
       999,
       "2027-01-02 17:40:12  关闭计算机 18:00:00  已取消（任务面板）"},
      {"an action that takes no text shows none, whatever the panel's text box held",
       {.ending = TaskEnding::CarriedOut,
        .task = {.action = TaskAction::Restart, .argument = "该开会了"},
        .dueUtcMs = UtcMs("2027-01-02T10:00:00Z")},
       "2027-01-02T10:00:00Z",
       0,
       "2027-01-02 18:00:00  重启计算机 18:00:00  已执行"},
      {"cancelled in the warning",
       {.ending = TaskEnding::Cancelled,
        .task = shutdown,
        .dueUtcMs = UtcMs("2027-01-02T10:00:00Z"),
        .place = CancelPlace::Warning},
       "2027-01-02T09:59:35Z",
       0,
       "2027-01-02 17:59:35  关闭计算机 18:00:00  已取消（警告窗口）"},
      {"cancelled by /cancel",
       {.ending = TaskEnding::Cancelled,
        .task = reminder,
        .dueUtcMs = UtcMs("2027-01-02T10:10:00Z"),
        .place = CancelPlace::CommandLine},
       "2027-01-02T10:05:00Z",
       0,
       "2027-01-02 18:05:00  消息提醒 18:10:00 「该开会了」  已取消（命令行）"},
      {"the program quit with a task it did not keep",
       {.ending = TaskEnding::Cancelled,
        .task = reminder,
        .dueUtcMs = UtcMs("2027-01-02T10:10:00Z"),
        .place = CancelPlace::Quit},
       "2027-01-02T10:05:00Z",
       0,
       "2027-01-02 18:05:00  消息提醒 18:10:00 「该开会了」  已取消（退出程序）"},
      {"replaced by a new task",
       {.ending = TaskEnding::Replaced,
        .task = reminder,
        .dueUtcMs = UtcMs("2027-01-02T10:10:00Z"),
        .detail = "消息提醒 18:20:00"},
       "2027-01-02T10:05:00Z",
       0,
       "2027-01-02 18:05:00  消息提醒 18:10:00 「该开会了」  已取代（新任务：消息提醒 18:20:00）"},
      {"postponed: to when",
       {.ending = TaskEnding::Postponed,
        .task = shutdown,
        .dueUtcMs = UtcMs("2027-01-02T10:00:00Z"),
        .postponedToUtcMs = UtcMs("2027-01-02T10:10:00Z")},
       "2027-01-02T09:59:31Z",
       0,
       "2027-01-02 17:59:31  关闭计算机 18:00:00  已推迟（至 18:10:00）"},
      {"postponed past midnight: the new instant's date",
       {.ending = TaskEnding::Postponed,
        .task = shutdown,
        .dueUtcMs = UtcMs("2027-01-02T15:55:00Z"),
        .postponedToUtcMs = UtcMs("2027-01-02T16:05:00Z")},
       "2027-01-02T15:54:31Z",
       0,
       "2027-01-02 23:54:31  关闭计算机 23:55:00  已推迟（至 2027-01-03 00:05:00）"},
      {"missed while the program was not running: the day it was due",
       {.ending = TaskEnding::MissedNotRunning, .task = shutdown, .dueUtcMs = UtcMs("2027-01-01T10:00:00Z")},
       "2027-01-02T00:30:00Z",
       0,
       "2027-01-02 08:30:00  关闭计算机 2027-01-01 18:00:00  已错过（程序未运行）"},
      {"missed in sleep",
       {.ending = TaskEnding::MissedWokenLate, .task = shutdown, .dueUtcMs = UtcMs("2027-01-02T10:00:00Z")},
       "2027-01-02T11:15:02Z",
       0,
       "2027-01-02 19:15:02  关闭计算机 18:00:00  已错过（唤醒过晚）"},
      {"failed: the system's reason",
       {.ending = TaskEnding::Failed,
        .task = program,
        .dueUtcMs = UtcMs("2027-01-03T00:00:00Z"),
        .detail = "无法启动程序：C:\\Tools\\backup.exe"},
       "2027-01-03T00:00:00Z",
       41,
       "2027-01-03 08:00:00  打开程序 08:00:00 「C:\\Tools\\backup.exe」  失败：无法启动程序：C:\\Tools\\backup.exe"},
      {"a power action refused",
       {.ending = TaskEnding::Failed,
        .task = shutdown,
        .dueUtcMs = UtcMs("2027-01-02T10:00:00Z"),
        .detail = "系统拒绝了关闭计算机的请求，请确认您有此权限后重试。"},
       "2027-01-02T10:00:00Z",
       0,
       "2027-01-02 18:00:00  关闭计算机 18:00:00  失败：系统拒绝了关闭计算机的请求，请确认您有此权限后重试。"},
  };
  const ChinaZone zone;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HistoryLine(row.end, UtcMs(row.at, row.atMs), zone), row.line);
  }
}

TEST(TaskHistoryLine, ATextStaysOnOneLineAndWithinItsLength) {
  struct Row {
    const char* name;
    std::string argument;
    std::string shown;  // between the corner brackets; empty: none
  };
  const std::string eighty = Repeated("x", 80);
  const Row rows[] = {
      {"line breaks and a tab", "第一行\r\n第二行\t完", "第一行  第二行 完"},
      {"blanks at the ends", "  \n提醒\n  ", "提醒"},
      {"only blanks: no brackets", " \r\n ", ""},
      {"exactly the limit", eighty, eighty},
      {"one character over", eighty + "y", eighty + "…"},
      {"Chinese characters count as one each", Repeated("字", 81), Repeated("字", 80) + "…"},
  };
  const ChinaZone zone;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TaskEnd end{.ending = TaskEnding::CarriedOut,
                      .task = {.action = TaskAction::ShowReminder, .argument = row.argument},
                      .dueUtcMs = UtcMs("2027-01-02T10:00:00Z")};
    const std::string expected = "2027-01-02 18:00:00  消息提醒 18:00:00" +
                                 (row.shown.empty() ? std::string() : " 「" + row.shown + "」") + "  已执行";
    EXPECT_EQ(HistoryLine(end, UtcMs("2027-01-02T10:00:00Z"), zone), expected);
  }
}

TEST(TaskHistoryLine, AFailureTextStaysOnOneLine) {
  const ChinaZone zone;
  const TaskEnd end{.ending = TaskEnding::Failed,
                    .task = {.action = TaskAction::OpenAddress, .argument = "http://a"},
                    .dueUtcMs = UtcMs("2027-01-02T10:00:00Z"),
                    .detail = "无法打开网址：\r\nhttp://a"};
  EXPECT_EQ(HistoryLine(end, UtcMs("2027-01-02T10:00:00Z"), zone),
            "2027-01-02 18:00:00  打开网页 18:00:00 「http://a」  失败：无法打开网址：  http://a");
}

}  // namespace
}  // namespace tovrek::scheduler
