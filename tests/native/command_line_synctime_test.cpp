// "/synctime" on the command line: read alone, refused with anything else, and its outcome as an exit code.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "timesync/sync_report.h"
#include "timesync/sync_session.h"

namespace tovrek {
namespace {

TEST(SyncTimeSwitchTest, ReadAloneInAnyCaseAndRefusedWithAnythingElse) {
  struct Row {
    std::vector<std::string> line;
    const char* error;  // nullptr: the line asks for the correction
  };
  const Row rows[] = {
      {{"/synctime"}, nullptr},
      {{"-SyncTime"}, nullptr},
      {{"/SYNCTIME"}, nullptr},
      {{"/synctime", "/hide"}, "/synctime 只能单独使用"},
      {{"/status", "-synctime"}, "-synctime 只能单独使用"},
      // 5
      {{"/synctime", "/shutdown", "/in", "5"}, "/synctime 只能单独使用"},
      {{"/synctime", "/synctime"}, "参数 /synctime 重复"},
      {{"/synctime", "now"}, "多余的参数：now（含空格的内容请用引号括起）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line.size() > 1 ? row.line[1] : row.line[0]);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(row.line);
    if (!row.error) {
      const auto* command = std::get_if<app::Command>(&parsed);
      ASSERT_NE(nullptr, command);
      EXPECT_EQ(app::Command{.syncTime = true}, *command);
    } else {
      EXPECT_EQ(app::ParsedCommandLine(app::CommandLineError{row.error}), parsed);
    }
  }
  EXPECT_EQ(app::ParsedCommandLine(app::Command{.help = true}),
            app::ParseCommandLine(std::vector<std::string>{"/synctime", "/?"}));
  EXPECT_NE(std::string::npos, app::UsageText().find("/synctime"));
}

TEST(SyncTimeSwitchTest, TheOutcomeAsAnExitCodeAndALine) {
  using timesync::SessionState;
  using timesync::SyncCommandOutcome;
  struct Row {
    SessionState state;
    const char* details;
    SyncCommandOutcome outcome;
  };
  const Row rows[] = {
      {SessionState::Done,
       "ntp.aliyun.com：已校正 +3.2 秒（往返 84 毫秒）",
       {0, "ntp.aliyun.com：已校正 +3.2 秒（往返 84 毫秒）"}},
      {SessionState::Done, "ntp.aliyun.com：误差 0.1 秒，无需校正", {0, "ntp.aliyun.com：误差 0.1 秒，无需校正"}},
      {SessionState::Failed, "所问的 2 台服务器都没有回答", {2, "校时失败：所问的 2 台服务器都没有回答"}},
      {SessionState::Declined,
       "h：相差 +3 天 2 小时 15 分，未校正",
       {2, "h：相差 +3 天 2 小时 15 分，未校正（命令行不做超过 12 小时的校正，请在“网络校时”窗口中确认）"}},
      {SessionState::Refused,
       "h：需校正 +1.0 秒，系统拒绝：拒绝访问。",
       {3, "h：需校正 +1.0 秒，系统拒绝：拒绝访问。"}},
      // 5
      {SessionState::Synchronising, "", {2, "校时失败：15 秒内没有可用的回答"}},
      {SessionState::Setting, "", {2, "校时失败：15 秒内没有可用的回答"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.details);
    EXPECT_EQ(row.outcome, timesync::SyncCommandOutcomeOf(row.state, row.details));
  }
}

}  // namespace
}  // namespace tovrek
