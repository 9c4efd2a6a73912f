// "/postpone MINUTES": read from the line, refused where it does not belong, answered with the new instant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_start.h"

namespace tovrek::app {
namespace {

using Args = std::vector<std::string>;

TEST(ParsePostpone, TakesAWholeNumberOfMinutesFromOneTo299) {
  struct Row {
    Args args;
    std::optional<int> minutes;  // nullopt: refused, with `message`
    std::string message;
  };
  const std::string kRange = "的分钟数应为 1 到 299 的整数：";
  const Row rows[] = {
      {{"/postpone", "10"}, 10, ""},
      {{"-POSTPONE", "1"}, 1, ""},
      {{"/postpone", "299"}, 299, ""},
      {{"/postpone", "010"}, 10, ""},
      {{"/postpone", "300"}, std::nullopt, "参数 /postpone " + kRange + "300"},
      {{"/postpone", "0"}, std::nullopt, "参数 /postpone " + kRange + "0"},
      {{"/postpone", "-5"}, std::nullopt, "参数 /postpone " + kRange + "-5"},
      {{"/postpone", "2.5"}, std::nullopt, "参数 /postpone " + kRange + "2.5"},
      {{"/postpone", "1000"}, std::nullopt, "参数 /postpone " + kRange + "1000"},
      {{"/Postpone", "十"}, std::nullopt, "参数 /Postpone " + kRange + "十"},
      {{"/postpone", ""}, std::nullopt, "参数 /postpone " + kRange + "\"\""},
      {{"/postpone", " 5"}, std::nullopt, "参数 /postpone " + kRange + " 5"},
      {{"/postpone"}, std::nullopt, "参数 /postpone 缺少分钟数"},
      {{"/postpone", "5", "/postpone", "6"}, std::nullopt, "参数 /postpone 重复"},
      {{"/postpone", "5", "/cancel"}, std::nullopt, "/postpone 不能与任务、时间、/cancel 或 /status 一起使用"},
      {{"/shutdown", "/in", "5", "/postpone", "5"},
       std::nullopt,
       "/postpone 不能与任务、时间、/cancel 或 /status 一起使用"},
      {{"/postpone", "5", "/tomorrow"}, std::nullopt, "/postpone 不能与任务、时间、/cancel 或 /status 一起使用"},
      {{"/status", "/postpone", "5"}, std::nullopt, "/postpone 不能与任务、时间、/cancel 或 /status 一起使用"},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const std::string& arg : row.args) line += "[" + arg + "] ";
    SCOPED_TRACE(line);
    const ParsedCommandLine parsed = ParseCommandLine(row.args);
    if (row.minutes) {
      Command expected;
      expected.postponeMinutes = row.minutes;
      EXPECT_EQ(parsed, ParsedCommandLine(expected));
      EXPECT_TRUE(std::get<Command>(parsed).ForTheProgram());
    } else {
      EXPECT_EQ(parsed, ParsedCommandLine(CommandLineError{row.message}));
    }
  }
  // With /hide and /utf8, as any command for the program.
  Command both;
  both.postponeMinutes = 20;
  both.hide = true;
  both.utf8 = true;
  EXPECT_EQ(ParseCommandLine(Args{"/utf8", "/postpone", "20", "/hide"}), ParsedCommandLine(both));
}

TEST(ParsePostpone, WithoutAProgramNothingRunsToPostpone) {
  Command command;
  command.postponeMinutes = 10;
  EXPECT_EQ(DecideWithoutProgram(command, "12:00:00"), (WithoutProgram{WithoutProgram::Kind::TellIdle, ""}));
}

TEST(ParsePostpone, TheAnswerNamesTheMinutesAndTheNewInstant) {
  EXPECT_EQ(PostponedLine(10, "关闭计算机 23:10:00 还有 10分29秒"),
            "已推迟 10 分钟：关闭计算机 23:10:00 还有 10分29秒");
  EXPECT_EQ(PostponedLine(299, "消息提醒 周二 04:59:00 还有 4小时59分00秒"),
            "已推迟 299 分钟：消息提醒 周二 04:59:00 还有 4小时59分00秒");
  EXPECT_NE(UsageText().find("\n  /postpone 分钟数   把正在执行的任务推迟"), std::string_view::npos);
}

}  // namespace
}  // namespace tovrek::app
