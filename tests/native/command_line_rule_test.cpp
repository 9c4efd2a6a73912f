// What a command line may hold at all (the rule both the starting process and the running program apply), and
// the switch that asks for UTF-8 output.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "command_args.h"
#include "system/task_actions.h"

namespace tovrek::app {
namespace {

using system::TaskAction;
std::string Repeated(std::string_view text, size_t times) {
  std::string repeated;
  for (size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(LineFault, TheRuleOfWhatALineMayHoldNamesTheArgument) {
  struct Row {
    Args args;
    std::optional<std::string> fault;
  };
  const std::string atLimit(kMaxLineUnits - 7, 'a');  // "/in", "5" and this one, each with its end
  const Row rows[] = {
      {{}, std::nullopt},
      {{"/remind", "a\tb\r\nc", "/in", "5"}, std::nullopt},  // tab and line breaks may stand in a text
      {{"/remind", "铃\a声", "/in", "5"}, "参数 /remind 的值含有控制字符 U+0007"},
      {{"/remind", "\x1B[2J", "/in", "5"}, "参数 /remind 的值含有控制字符 U+001B"},
      {{"/open", "a\x7F", "/in", "5"}, "参数 /open 的值含有控制字符 U+007F"},
      {{"/shutdown", "\x01"}, "第 2 项参数含有控制字符 U+0001"},
      {{"/in", "5", "/remind", std::string("a\0b", 3)}, "参数 /remind 的值含有控制字符 U+0000"},
      {{"/remind", "\xE4\xB8", "/in", "5"}, "参数 /remind 的值不是有效的文字"},
      {{"\xFF"}, "第 1 项参数不是有效的文字"},
      {{"/in", "5", atLimit}, std::nullopt},
      {{"/in", "5", atLimit + "a"}, "命令行过长：共 16384 个字符，至多 16383 个"},
      {{"/remind", std::string(20000, 'x'), "/in", "5"}, "命令行过长：共 20015 个字符，至多 16383 个"},
      // A Chinese character is one unit, as the program receives it, though three bytes here.
      {{"/in", "5", Repeated("字", kMaxLineUnits - 7)}, std::nullopt},
      {{"/in", "5", Repeated("字", kMaxLineUnits - 6)}, "命令行过长：共 16384 个字符，至多 16383 个"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Joined(row.args).substr(0, 60));
    Args args = row.args;
    EXPECT_EQ(LineFault(args), row.fault);
    // The parser refuses such a line first.
    if (row.fault) {
      EXPECT_EQ(ParseCommandLine(args), ParsedCommandLine(CommandLineError{*row.fault}));
    }
  }
  // Whatever else it holds, the usage asked for included.
  EXPECT_EQ(ParseCommandLine(Args{"/?", "/remind", "\x07", "/in", "5"}),
            ParsedCommandLine(CommandLineError{"参数 /remind 的值含有控制字符 U+0007"}));
  Args many;
  for (size_t i = 0; i <= kMaxArguments; ++i) many.push_back("/hide");
  EXPECT_EQ(LineFault(many), "参数过多：共 65 项，至多 64 项");
  many.pop_back();
  EXPECT_EQ(LineFault(many), std::nullopt);
}

TEST(ParseCommandLine, Utf8GoesWithAnyLineAndIsSeenOnAWrongOne) {
  EXPECT_EQ(ParseCommandLine(Args{"/status", "/UTF8"}), ParsedCommandLine(Command{.status = true, .utf8 = true}));
  EXPECT_EQ(ParseCommandLine(Args{"-utf8", "/remind", "x", "/in", "1"}),
            ParsedCommandLine(
                Command{.action = TaskAction::ShowReminder, .argument = "x", .time = Delay{"1"}, .utf8 = true}));
  EXPECT_EQ(ParseCommandLine(Args{"/utf8", "/utf8"}), ParsedCommandLine(CommandLineError{"参数 /utf8 重复"}));
  struct Row {
    Args args;
    bool asks;
    bool forTheProgram;
  };
  const Row rows[] = {
      {{"/bogus", "/Utf8"}, true, false},  {{"/utf8"}, true, false},
      {{"/hide"}, false, false},           {{"/status"}, false, true},
      {{"/cancel", "/hide"}, false, true}, {{"/shutdown", "/in", "1", "-UTF8"}, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Joined(row.args));
    EXPECT_EQ(AsksForUtf8(row.args), row.asks);
    const ParsedCommandLine parsed = ParseCommandLine(row.args);
    if (const auto* command = std::get_if<Command>(&parsed)) {
      EXPECT_EQ(command->ForTheProgram(), row.forTheProgram);
    }
  }
}

}  // namespace
}  // namespace tovrek::app
