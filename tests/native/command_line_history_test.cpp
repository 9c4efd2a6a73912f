// "/history [N]" on the command line: its number of lines, refused with anything but /utf8, and its answer.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/command_history.h"
#include "app/command_line.h"

namespace tovrek {
namespace {

TEST(HistorySwitchTest, ItsLinesAreANumberThatMayBeLeftOut) {
  struct Row {
    std::vector<std::string> line;
    int lines;  // asked for; 0 with an error
    bool utf8;
    const char* error;  // nullptr: the line asks for the history
  };
  const Row rows[] = {
      {{"/history"}, 20, false, nullptr},
      {{"-History", "50"}, 50, false, nullptr},
      {{"/HISTORY", "1"}, 1, false, nullptr},
      {{"/history", "1000"}, 1000, false, nullptr},
      {{"/history", "/utf8"}, 20, true, nullptr},
      // 5
      {{"/utf8", "/history", "7"}, 7, true, nullptr},
      {{"/history", "0"}, 0, false, "参数 /history 的行数应为 1 到 1000 之间的整数：0"},
      {{"/history", "1001"}, 0, false, "参数 /history 的行数应为 1 到 1000 之间的整数：1001"},
      {{"/history", "abc"}, 0, false, "参数 /history 的行数应为 1 到 1000 之间的整数：abc"},
      {{"/history", "2.5"}, 0, false, "参数 /history 的行数应为 1 到 1000 之间的整数：2.5"},
      // 10
      {{"/history", "99999"}, 0, false, "参数 /history 的行数应为 1 到 1000 之间的整数：99999"},
      {{"/history", "", "/utf8"}, 0, false, "参数 /history 的行数应为 1 到 1000 之间的整数：\"\""},
      {{"/history", "5", "6"}, 0, false, "多余的参数：6（含空格的内容请用引号括起）"},
      {{"/history", "/status"}, 0, false, "/history 只能与 /utf8 一起使用"},
      {{"/cancel", "/history", "3"}, 0, false, "/history 只能与 /utf8 一起使用"},
      // 15
      {{"/history", "/hide", "/utf8"}, 0, false, "/history 只能与 /utf8 一起使用"},
      {{"/history", "/shutdown", "/in", "5"}, 0, false, "/history 只能与 /utf8 一起使用"},
      {{"/history", "/history"}, 0, false, "参数 /history 重复"},
      {{"/history", "-5"}, 0, false, "未知的参数：-5"},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows[i];
    const app::ParsedCommandLine parsed = app::ParseCommandLine(row.line);
    if (!row.error) {
      const auto* command = std::get_if<app::Command>(&parsed);
      ASSERT_NE(nullptr, command);
      EXPECT_EQ((app::Command{.utf8 = row.utf8, .history = row.lines}), *command);
      EXPECT_FALSE(command->ForTheProgram()) << "read by the start itself";
    } else {
      EXPECT_EQ(app::ParsedCommandLine(app::CommandLineError{row.error}), parsed);
    }
  }
  EXPECT_NE(std::string::npos, app::UsageText().find("/history [行数]"));
}

TEST(HistorySwitchTest, TheAnswerIsTheLinesOrWhyThereAreNone) {
  using config::ReadStatus;
  struct Row {
    const char* name;
    scheduler::HistoryRead read;
    app::Answer answer;
  };
  const char* path = "C:\\Tovrek2010\\任务记录.txt";
  const Row rows[] = {
      {"two lines, oldest first",
       {ReadStatus::Ok, {"2027-01-02 18:00:00  关闭计算机 18:00:00  已执行", "b"}},
       {app::ExitCode::Done, "2027-01-02 18:00:00  关闭计算机 18:00:00  已执行\nb\n"}},
      {"no file yet",
       {ReadStatus::Missing, {}},
       {app::ExitCode::Done, "还没有任务记录（C:\\Tovrek2010\\任务记录.txt）"}},
      {"a file with no lines",
       {ReadStatus::Ok, {}},
       {app::ExitCode::Done, "还没有任务记录（C:\\Tovrek2010\\任务记录.txt）"}},
      {"a file that cannot be read",
       {ReadStatus::Failed, {}},
       {app::ExitCode::NoAnswer, "无法读取任务记录：C:\\Tovrek2010\\任务记录.txt"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(app::HistoryAnswer(row.read, path), row.answer);
  }
}

}  // namespace
}  // namespace tovrek
