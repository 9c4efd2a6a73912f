/*
 * Checks the command-line switches that let a task wait for a condition (no input, a program's
 * end, little network or processor use) instead of a time. Each row's arguments go through
 * ParseCommandLine, whose result holds either a Command or a CommandLineError. The first test
 * takes the Command and compares its action and condition, the second takes the error and compares
 * its message in full, and the third looks the switches up in the usage text. Args and Joined,
 * from the shared header, write the rows and show a failing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "command_args.h"
#include "scheduler/conditions.h"
#include "system/task_actions.h"

namespace tovrek::app {
namespace {

using scheduler::Condition;
using scheduler::ConditionKind;
using system::TaskAction;
TEST(CommandLineCondition, EachConditionWithAnyActionInPlaceOfATime) {
  struct Row {
    Args args;
    TaskAction action;
    // Its values are, in order, the kind, the minutes, the limit (KB/s or percent) and the program
    // name; what a kind does not use stays 0 or empty.
    Condition condition;
  };
  // The action may stand before or after the condition, and a switch may be in capitals or begin
  // with "-". Without numbers, /netidle and /cpuidle mean 3 minutes at a limit of 10; "/netidle
  // 50" changes the limit and /for the minutes, so "/netidle /for 10" gives 10 and 10. A program
  // name loses the blanks around it and gets ".exe" when it has none: "  Render  " becomes
  // "Render.exe".
  const Row rows[] = {
      {{"/shutdown", "/idle", "30"}, TaskAction::ShutDown, {ConditionKind::Idle, 30, 0, ""}},
      {{"/IDLE", "1", "/sleep"}, TaskAction::Sleep, {ConditionKind::Idle, 1, 0, ""}},
      {{"/lock", "-idle", "1440"}, TaskAction::LockWorkstation, {ConditionKind::Idle, 1440, 0, ""}},
      {{"/remind", "备份好了", "/afterexit", "backup.exe"},
       TaskAction::ShowReminder,
       {ConditionKind::ProgramEnd, 0, 0, "backup.exe"}},
      {{"/afterexit", "  Render  ", "/hibernate"},
       TaskAction::Hibernate,
       {ConditionKind::ProgramEnd, 0, 0, "Render.exe"}},
      {{"/shutdown", "/netidle"}, TaskAction::ShutDown, {ConditionKind::NetIdle, 3, 10, ""}},
      {{"/shutdown", "/netidle", "50"}, TaskAction::ShutDown, {ConditionKind::NetIdle, 3, 50, ""}},
      {{"/netidle", "/for", "10", "/restart"}, TaskAction::Restart, {ConditionKind::NetIdle, 10, 10, ""}},
      {{"/run", "C:\\x.exe", "/netidle", "1", "/for", "1"}, TaskAction::RunProgram, {ConditionKind::NetIdle, 1, 1, ""}},
      {{"/for", "5", "/netidle", "1000000", "/logoff"}, TaskAction::LogOff, {ConditionKind::NetIdle, 5, 1000000, ""}},
      {{"/displayoff", "/cpuidle"}, TaskAction::DisplayOff, {ConditionKind::CpuIdle, 3, 10, ""}},
      {{"/open", "http://a/", "/cpuidle", "99", "/for", "1440"},
       TaskAction::OpenAddress,
       {ConditionKind::CpuIdle, 1440, 99, ""}},
      {{"/cpuidle", "/for", "2", "/shutdown"}, TaskAction::ShutDown, {ConditionKind::CpuIdle, 2, 10, ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Joined(row.args));
    const ParsedCommandLine parsed = ParseCommandLine(row.args);
    const auto* command = std::get_if<Command>(&parsed);
    // The message is read only when the check fails, and then the result holds the error; with a
    // Command inside, std::get would throw.
    ASSERT_NE(command, nullptr) << std::get<CommandLineError>(parsed).message;
    EXPECT_EQ(command->action, row.action);
    EXPECT_EQ(command->condition, row.condition);
    // The condition takes the place of the time, so the time must stay empty.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(command->time));
  }
}

TEST(CommandLineCondition, BadInputIsRefusedWithItsReason) {
  struct Row {
    Args args;
    const char* message;
  };
  // The numbers just outside each range are refused, such as 0 and 1441 minutes. "-3" and "-5" are
  // read as bad values, not as switches, though "-idle" is a switch; "/for" after /cpuidle is not
  // taken for its optional number. An empty argument is shown as two quotes so that it can be
  // seen. Of two different times the message names the later one, while the same switch twice has
  // a message of its own.
  const Row rows[] = {
      {{"/shutdown", "/idle", "0"}, "参数 /idle 的分钟数应为 1 到 1440 的整数：0"},
      {{"/shutdown", "/idle", "1441"}, "参数 /idle 的分钟数应为 1 到 1440 的整数：1441"},
      {{"/shutdown", "/idle", "2.5"}, "参数 /idle 的分钟数应为 1 到 1440 的整数：2.5"},
      {{"/shutdown", "/idle", ""}, "参数 /idle 的分钟数应为 1 到 1440 的整数：\"\""},
      {{"/shutdown", "/idle", "-3"}, "参数 /idle 的分钟数应为 1 到 1440 的整数：-3"},
      {{"/shutdown", "/idle"}, "参数 /idle 缺少分钟数"},
      {{"/shutdown", "/afterexit"}, "参数 /afterexit 缺少程序名"},
      {{"/shutdown", "/afterexit", " "}, "参数 /afterexit 有误：请输入要等待结束的程序名（如 backup.exe）"},
      {{"/shutdown", "/afterexit", "C:\\bin\\backup.exe"},
       "参数 /afterexit 有误：程序名应为文件名（如 backup.exe），不能含有路径或字符 \\ / : * ? \" < > |"},
      {{"/shutdown", "/afterexit", "a|b.exe"},
       "参数 /afterexit 有误：程序名应为文件名（如 backup.exe），不能含有路径或字符 \\ / : * ? \" < > |"},
      {{"/shutdown", "/netidle", "0"}, "参数 /netidle 的流量应为 1 到 1000000 的整数（KB/s）：0"},
      {{"/shutdown", "/netidle", "1000001"}, "参数 /netidle 的流量应为 1 到 1000000 的整数（KB/s）：1000001"},
      {{"/shutdown", "/netidle", "fast"}, "参数 /netidle 的流量应为 1 到 1000000 的整数（KB/s）：fast"},
      {{"/shutdown", "/cpuidle", "100"}, "参数 /cpuidle 的百分数应为 1 到 99 的整数：100"},
      {{"/shutdown", "/cpuidle", "-5"}, "参数 /cpuidle 的百分数应为 1 到 99 的整数：-5"},
      {{"/shutdown", "/cpuidle", "/for", "0"}, "参数 /for 的分钟数应为 1 到 1440 的整数：0"},
      {{"/shutdown", "/cpuidle", "/for"}, "参数 /for 缺少分钟数"},
      {{"/shutdown", "/idle", "5", "/for", "3"}, "/for 需要与 /netidle 或 /cpuidle 一起使用"},
      {{"/shutdown", "/for", "3", "/in", "5"}, "/for 需要与 /netidle 或 /cpuidle 一起使用"},
      {{"/shutdown", "/idle", "5", "/in", "5"}, "只能指定一个时间：/in"},
      {{"/shutdown", "/at", "12:00", "/cpuidle"}, "只能指定一个时间：/cpuidle"},
      {{"/shutdown", "/idle", "5", "/afterexit", "a.exe"}, "只能指定一个时间：/afterexit"},
      {{"/shutdown", "/idle", "5", "/idle", "6"}, "参数 /idle 重复"},
      {{"/idle", "5"},
       "时间 /idle 需要一个任务（/shutdown、/restart、/logoff、/run、/open、/remind、/sleep、/hibernate、/displayoff "
       "或 /lock）"},
      {{"/status", "/idle", "5"}, "/status 不能与任务、时间或 /cancel 一起使用"},
      {{"/shutdown", "/idle", "5", "/daily"}, "/daily 需要与 /at 一起使用"},
      {{"/shutdown", "/netidle", "/tomorrow"}, "/tomorrow 需要与 /at 一起使用"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Joined(row.args));
    const ParsedCommandLine parsed = ParseCommandLine(row.args);
    const auto* error = std::get_if<CommandLineError>(&parsed);
    // ASSERT ends the test here when a row was accepted, since the next line reads through the
    // pointer.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, row.message);
  }
}

TEST(CommandLineCondition, TheUsageTextListsTheConditions) {
  const std::string_view text = UsageText();
  // The line break and the blanks are part of the search: each switch must begin a line, and its
  // explanation must start in the same column. With a Chinese character counted as two columns,
  // each entry is 19 wide after the two leading blanks: "/idle" 5, a blank, 6 for its three
  // characters and 7 blanks.
  for (const char* line : {"\n  /idle 分钟数       ", "\n  /afterexit 程序名  ", "\n  /netidle [KB/s]    ",
                           "\n  /cpuidle [百分数]  ", "\n  /for 分钟数        "}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string_view::npos);
  }
}

}  // namespace
}  // namespace tovrek::app
