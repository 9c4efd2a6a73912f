#include "app/command_line.h"
#include "command_args.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "system/task_actions.h"

namespace tovrek::app {

// Readable failures: what a parsed line holds, field by field.
static void PrintTo(const Command& command, std::ostream* out) {
  *out << "Command{action=" << (command.action ? std::to_string(system::ListIndexOf(*command.action)) : "none")
       << " argument=\"" << command.argument << "\" time=";
  if (const auto* at = std::get_if<ClockTime>(&command.time)) {
    *out << "at " << at->hour << ':' << at->minute << ':' << at->second << (at->tomorrow ? " tomorrow" : "")
         << (at->daily ? " daily" : "");
  } else if (const auto* in = std::get_if<Delay>(&command.time)) {
    *out << "in \"" << in->minutesText << '"';
  } else {
    *out << "none";
  }
  *out << " cancel=" << command.cancel << " status=" << command.status << " hide=" << command.hide
       << " help=" << command.help << '}';
}
static void PrintTo(const NoCommand&, std::ostream* out) { *out << "NoCommand"; }
static void PrintTo(const CommandLineError& error, std::ostream* out) { *out << "Error{" << error.message << '}'; }

namespace {

using system::TaskAction;
TEST(ParseCommandLine, AnEmptyLineIsNoCommand) { EXPECT_EQ(ParseCommandLine(Args{}), ParsedCommandLine(NoCommand{})); }

TEST(ParseCommandLine, ReadsEverySwitchWithEitherPrefixInAnyCase) {
  struct Row {
    Args args;
    Command expected;
  };
  const Row rows[] = {
      {{"/shutdown", "/at", "23:00"}, {.action = TaskAction::ShutDown, .time = ClockTime{23, 0, 0}}},
      {{"-restart", "-in", "5"}, {.action = TaskAction::Restart, .time = Delay{"5"}}},
      {{"/LogOff", "/AT", "7:05:09"}, {.action = TaskAction::LogOff, .time = ClockTime{7, 5, 9}}},
      {{"-ShutDown", "/In", "0.5"}, {.action = TaskAction::ShutDown, .time = Delay{"0.5"}}},
      {{"/RUN", R"(C:\Program Files\Tools\backup.exe)", "/in", "10"},
       {.action = TaskAction::RunProgram, .argument = R"(C:\Program Files\Tools\backup.exe)", .time = Delay{"10"}}},
      {{"/open", "http://www.tovrek.com/", "/at", "0:00", "/tomorrow"},
       {.action = TaskAction::OpenAddress, .argument = "http://www.tovrek.com/", .time = ClockTime{0, 0, 0, true}}},
      // The value is kept as given, blanks and all, and may look like a switch.
      {{"-Remind", "  -5度，记得加衣  ", "/at", "23:59:59"},
       {.action = TaskAction::ShowReminder, .argument = "  -5度，记得加衣  ", .time = ClockTime{23, 59, 59}}},
      {{"/remind", "/?", "/in", "1"}, {.action = TaskAction::ShowReminder, .argument = "/?", .time = Delay{"1"}}},
      // Any order; a day is only meaningful for /at; the minutes are judged later, by the task panel's rule.
      {{"-TOMORROW", "/at", "09:30", "/shutdown"}, {.action = TaskAction::ShutDown, .time = ClockTime{9, 30, 0, true}}},
      {{"/in", "abc", "/logoff"}, {.action = TaskAction::LogOff, .time = Delay{"abc"}}},
      {{"/shutdown", "/at", "22:30", "-DAILY"},
       {.action = TaskAction::ShutDown, .time = ClockTime{22, 30, 0, false, true}}},
      {{"/daily", "/remind", "x", "/at", "8:00", "/tomorrow"},
       {.action = TaskAction::ShowReminder, .argument = "x", .time = ClockTime{8, 0, 0, true, true}}},
      // The four actions without an argument after the design's six, and the days of a repeating task.
      {{"/sleep", "/in", "1"}, {.action = TaskAction::Sleep, .time = Delay{"1"}}},
      {{"-Hibernate", "/at", "1:00"}, {.action = TaskAction::Hibernate, .time = ClockTime{1, 0, 0}}},
      {{"/DISPLAYOFF", "/in", "2"}, {.action = TaskAction::DisplayOff, .time = Delay{"2"}}},
      {{"/lock", "/at", "12:00"}, {.action = TaskAction::LockWorkstation, .time = ClockTime{12, 0, 0}}},
      {{"/shutdown", "/at", "18:00", "/days", "1-5"},
       {.action = TaskAction::ShutDown, .time = ClockTime{18, 0, 0, false, true, scheduler::kWorkdays}}},
      {{"-DAYS", "6,7", "/remind", "x", "/at", "9:00", "/tomorrow"},
       {.action = TaskAction::ShowReminder,
        .argument = "x",
        .time = ClockTime{9, 0, 0, true, true, scheduler::kWeekend}}},
      {{"/cancel"}, {.cancel = true}},
      {{"/cancel", "/shutdown", "/in", "5"}, {.action = TaskAction::ShutDown, .time = Delay{"5"}, .cancel = true}},
      {{"/Status"}, {.status = true}},
      {{"/status", "-hide"}, {.status = true, .hide = true}},
      {{"/hide"}, {.hide = true}},
      {{"-HIDE", "/restart", "/at", "1:00"}, {.action = TaskAction::Restart, .time = ClockTime{1, 0, 0}, .hide = true}},
      {{"/cancel", "/hide"}, {.cancel = true, .hide = true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Joined(row.args));
    EXPECT_EQ(ParseCommandLine(row.args), ParsedCommandLine(row.expected));
  }
}

TEST(ParseCommandLine, HelpAsASwitchWinsOverEverythingElse) {
  const Args lines[] = {
      {"/?"},
      {"-?"},
      {"/help"},
      {"-HELP"},
      {"/shutdown", "/Help"},
      {"/foo", "/?"},
      {"/status", "/restart", "-?"},
      {"/remind", "x", "/?"},
  };
  for (const Args& args : lines) {
    SCOPED_TRACE(Joined(args));
    EXPECT_EQ(ParseCommandLine(args), ParsedCommandLine(Command{.help = true}));
  }
}

TEST(ParseCommandLine, RefusesAWrongLineNamingItsFirstFault) {
  const std::string kNeedsTask =
      "需要一个任务（/shutdown、/restart、/logoff、/run、/open、/remind、/sleep、/hibernate、/displayoff 或 /lock）";
  struct Row {
    Args args;
    std::string message;
  };
  const Row rows[] = {
      {{"/foo"}, "未知的参数：/foo"},
      {{"/shutdown", "/at", "23:00", "--at"}, "未知的参数：--at"},
      {{"-"}, "未知的参数：-"},
      {{"/shutdown/at"}, "未知的参数：/shutdown/at"},
      {{"/foo", "/bar"}, "未知的参数：/foo"},
      {{"shutdown"}, "多余的参数：shutdown（含空格的内容请用引号括起）"},
      {{"/remind", "该休息了", "快去", "/in", "5"}, "多余的参数：快去（含空格的内容请用引号括起）"},
      {{""}, "多余的参数：\"\"（含空格的内容请用引号括起）"},
      // A value missing at the end of the line, or empty where it matters.
      {{"/shutdown", "/at"}, "参数 /at 缺少时间"},
      {{"/shutdown", "-IN"}, "参数 -IN 缺少分钟数"},
      {{"/shutdown", "/in", ""}, "参数 /in 缺少分钟数"},
      {{"/at", "1:00", "/run"}, "参数 /run 缺少程序路径"},
      {{"/open", " ", "/in", "5"}, "参数 /open 缺少网址"},
      {{"/remind", "\t\xE3\x80\x80\r\n", "/in", "5"}, "参数 /remind 缺少提醒内容"},
      {{"/remind", "", "/in", "5"}, "参数 /remind 缺少提醒内容"},
      // The next argument is the value, even a switch: here it is no time, and the /in after /remind leaves a
      // bare word behind.
      {{"/shutdown", "/at", "/help"}, "参数 /at 的时间格式应为 HH:MM 或 HH:MM:SS：/help"},
      {{"/remind", "/in", "5"}, "多余的参数：5（含空格的内容请用引号括起）"},
      // Twice the same switch, two actions, two times.
      {{"/shutdown", "/SHUTDOWN", "/at", "1:00"}, "参数 /SHUTDOWN 重复"},
      {{"/at", "1:00", "-at", "2:00", "/shutdown"}, "参数 -at 重复"},
      {{"/hide", "/shutdown", "/in", "5", "-Hide"}, "参数 -Hide 重复"},
      {{"/cancel", "/cancel"}, "参数 /cancel 重复"},
      {{"/status", "/status"}, "参数 /status 重复"},
      {{"/tomorrow", "/at", "1:00", "/shutdown", "/tomorrow"}, "参数 /tomorrow 重复"},
      {{"/shutdown", "/restart", "/in", "5"}, "只能指定一个任务：/restart"},
      {{"/remind", "x", "/run", "a.exe", "/in", "5"}, "只能指定一个任务：/run"},
      {{"/shutdown", "/at", "1:00", "/in", "5"}, "只能指定一个时间：/in"},
      {{"/shutdown", "/shutdown", "/foo"}, "参数 /shutdown 重复"},
      // Faults of the line as a whole.
      {{"/status", "/cancel"}, "/status 不能与任务、时间或 /cancel 一起使用"},
      {{"/status", "/shutdown", "/in", "5"}, "/status 不能与任务、时间或 /cancel 一起使用"},
      {{"-STATUS", "/at", "1:00"}, "-STATUS 不能与任务、时间或 /cancel 一起使用"},
      {{"/status", "/tomorrow"}, "/status 不能与任务、时间或 /cancel 一起使用"},
      {{"/tomorrow"}, "/tomorrow 需要与 /at 一起使用"},
      {{"/shutdown", "/in", "5", "/daily"}, "/daily 需要与 /at 一起使用"},
      {{"/status", "/Daily"}, "/status 不能与任务、时间或 /cancel 一起使用"},
      {{"/daily", "/at", "1:00", "/shutdown", "-daily"}, "参数 -daily 重复"},
      {{"/shutdown", "/at", "1:00", "/days"}, "参数 /days 缺少星期"},
      {{"/shutdown", "/at", "1:00", "/days", "0"}, "参数 /days 有误：星期应为1到7的数字，如 1-5、6,7、1,3,5：0"},
      {{"/shutdown", "/at", "1:00", "/days", "5-1"}, "参数 /days 有误：星期应为1到7的数字，如 1-5、6,7、1,3,5：5-1"},
      {{"/shutdown", "/at", "1:00", "/days", "1,8"}, "参数 /days 有误：星期应为1到7的数字，如 1-5、6,7、1,3,5：1,8"},
      {{"/shutdown", "/in", "5", "/days", "1-5"}, "/days 需要与 /at 一起使用"},
      {{"/shutdown", "/at", "1:00", "/daily", "/days", "1"}, "/daily 与 /days 不能一起使用"},
      {{"/status", "/days", "1"}, "/status 不能与任务、时间或 /cancel 一起使用"},
      {{"/sleep"}, "任务 /sleep 需要一个时间（/at 或 /in）"},
      {{"/shutdown", "/in", "5", "-Tomorrow"}, "-Tomorrow 需要与 /at 一起使用"},
      {{"/shutdown"}, "任务 /shutdown 需要一个时间（/at 或 /in）"},
      {{"/cancel", "-Remind", "x"}, "任务 -Remind 需要一个时间（/at 或 /in）"},
      {{"/at", "23:00"}, "时间 /at " + kNeedsTask},
      {{"/cancel", "/hide", "/In", "5"}, "时间 /In " + kNeedsTask},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Joined(row.args));
    EXPECT_EQ(ParseCommandLine(row.args), ParsedCommandLine(CommandLineError{row.message}));
  }
}

TEST(ParseCommandLine, AtTakesOnlyATimeOfTheDayInItsFormat) {
  struct Row {
    const char* text;
    std::optional<ClockTime> time;
  };
  const Row rows[] = {
      {"0:00", ClockTime{0, 0, 0}},
      {"00:00:00", ClockTime{0, 0, 0}},
      {"9:05", ClockTime{9, 5, 0}},
      {"23:59", ClockTime{23, 59, 0}},
      {"23:59:59", ClockTime{23, 59, 59}},
      {"24:00", std::nullopt},
      {"12:60", std::nullopt},
      {"12:00:60", std::nullopt},
      {"12:5", std::nullopt},
      {"12:00:5", std::nullopt},
      {"1200", std::nullopt},
      {"123:00", std::nullopt},
      {"012:00", std::nullopt},
      {":00", std::nullopt},
      {"12:", std::nullopt},
      {"12:00:", std::nullopt},
      {"12:000", std::nullopt},
      {"12:00:00:00", std::nullopt},
      {"12-00", std::nullopt},
      {" 12:00", std::nullopt},
      {"12:00 ", std::nullopt},
      {"+1:00", std::nullopt},
      {"1a:00", std::nullopt},
      {"12:0a", std::nullopt},
      {"１２:00", std::nullopt},  // full-width digits
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const ParsedCommandLine parsed = ParseCommandLine(Args{"/shutdown", "/at", row.text});
    if (row.time) {
      EXPECT_EQ(parsed, ParsedCommandLine(Command{.action = TaskAction::ShutDown, .time = *row.time}));
    } else {
      const std::string shown = *row.text ? row.text : "\"\"";
      EXPECT_EQ(parsed, ParsedCommandLine(CommandLineError{"参数 /at 的时间格式应为 HH:MM 或 HH:MM:SS：" + shown}));
    }
  }
}

// The usage text's example lines, split at blanks, with their quotes taken off.
std::vector<Args> UsageExamples() {
  std::vector<Args> examples;
  const std::string_view text = UsageText();
  const std::string_view prefix = "  Tovrek2010.exe ";
  for (size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
    const std::string_view line = text.substr(at + prefix.size(), text.find('\n', at) - at - prefix.size());
    Args args(1);
    for (char c : line) {
      if (c == ' ') {
        args.emplace_back();
      } else if (c != '"') {
        args.back() += c;
      }
    }
    examples.push_back(args);
  }
  return examples;
}

TEST(UsageText, ListsEverySwitchAndExitCodeAndItsExamplesAreCommands) {
  for (const char* name : {"/shutdown", "/restart", "/logoff", "/run", "/open", "/remind", "/at", "/tomorrow", "/daily",
                           "/in", "/cancel", "/status", "/hide", "/utf8", "/?", "/help"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(UsageText().find(name), std::string_view::npos);
  }
  // The codes scripts test for, as the enum gives them and as the text lists them.
  struct Row {
    ExitCode code;
    int number;
  };
  const Row codes[] = {
      {ExitCode::Done, 0}, {ExitCode::NothingToDo, 1}, {ExitCode::Refused, 2}, {ExitCode::NoAnswer, 3}};
  for (const Row& row : codes) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(static_cast<int>(row.code), row.number);
    EXPECT_NE(UsageText().find("\n  " + std::to_string(row.number) + "  "), std::string_view::npos);
  }
  const std::vector<Args> examples = UsageExamples();
  EXPECT_GE(examples.size(), 3u);
  for (const Args& args : examples) {
    SCOPED_TRACE(Joined(args));
    EXPECT_TRUE(std::holds_alternative<Command>(ParseCommandLine(args)));
  }
}

TEST(StatusLine, TheCaptionTheDueTimeAndMinutesAndSecondsLeft) {
  struct Row {
    const char* caption;
    const char* due;
    int64_t left;
    const char* line;
  };
  const Row rows[] = {
      {"关闭计算机", "23:30:00", 725, "关闭计算机 23:30:00 还有 12分05秒"},
      {"消息提醒", "08:00:00", 3725, "消息提醒 08:00:00 还有 1小时02分05秒"},
      {"重启计算机", "00:00:09", 9, "重启计算机 00:00:09 还有 0分09秒"},
      {"打开网页", "10:00:59", 59, "打开网页 10:00:59 还有 0分59秒"},
      {"打开程序", "10:01:00", 60, "打开程序 10:01:00 还有 1分00秒"},
      {"注销计算机", "11:00:00", 3600, "注销计算机 11:00:00 还有 1小时00分00秒"},
      {"关闭计算机", "23:59:59", 172799, "关闭计算机 23:59:59 还有 47小时59分59秒"},
      {"关闭计算机", "10:00:00", 0, "关闭计算机 10:00:00 还有 0分00秒"},
      {"关闭计算机", "10:00:00", -3, "关闭计算机 10:00:00 还有 0分00秒"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(StatusLine(row.caption, row.due, row.left), row.line);
  }
}

TEST(UsageText, EverySwitchOfTheTableHasItsLineWithItsMeaningInOneColumn) {
  const std::string_view text = UsageText();
  const char* lines[] = {
      "\n  /shutdown          关闭计算机\n",
      "\n  /run 程序路径      打开程序\n",
      "\n  /at HH:MM[:SS]     今天的这一时刻（小时可只写一位）\n",
      "\n  /in 分钟数         多少分钟之后（大于 0、小于 300，可带小数）\n",
      "\n  /utf8              输出到管道或文件时用 UTF-8（否则用控制台的代码页，如 936）\n",
      "\n  /? 或 /help        显示本说明\n",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string_view::npos);
  }
  EXPECT_EQ(text.find("\r"), std::string_view::npos) << "lines end in \\n; the output gives them CR LF";
}

TEST(ReplacedLine, TheNewTaskFirstThenWhatItReplaced) {
  EXPECT_EQ(ReplacedLine("消息提醒 10:09:00 还有 9分00秒", "消息提醒", "10:07:00"),
            "消息提醒 10:09:00 还有 9分00秒（已取代原任务：消息提醒 10:07:00）");
  EXPECT_EQ(ReplacedLine("关闭计算机 23:00:00 还有 1小时00分00秒", "打开网页", "22:30:00"),
            "关闭计算机 23:00:00 还有 1小时00分00秒（已取代原任务：打开网页 22:30:00）");
}

}  // namespace
}  // namespace tovrek::app
