// How a command's answer goes out, and what a start with a command does when no program runs.
#include "app/command_output.h"

#include <gtest/gtest.h>

#include <string>

#include "app/command_start.h"

namespace tovrek::app {
namespace {

TEST(ChooseOutputForm, ConsoleAsUnicodeBytesInTheOemCodePageOrUtf8AndABoxOnlyWhenItMustShow) {
  struct Row {
    Destination destination;
    bool utf8;
    bool mustShow;
    OutputForm form;
  };
  const Row rows[] = {
      {Destination::Console, false, false, OutputForm::ConsoleText},
      {Destination::Console, true, true, OutputForm::ConsoleText},  // a console takes Unicode text, /utf8 or not
      {Destination::Bytes, false, false, OutputForm::OemBytes},
      {Destination::Bytes, false, true, OutputForm::OemBytes},
      {Destination::Bytes, true, false, OutputForm::Utf8Bytes},
      {Destination::None, false, false, OutputForm::Nothing},
      {Destination::None, true, false, OutputForm::Nothing},
      {Destination::None, false, true, OutputForm::MessageBox},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ChooseOutputForm(rows[i].destination, rows[i].utf8, rows[i].mustShow), rows[i].form);
  }
}

TEST(WithCrLf, EveryLineEndsInCrLf) {
  struct Row {
    std::string text;
    std::string lines;
  };
  const Row rows[] = {
      {"", ""},
      {"没有正在执行的任务", "没有正在执行的任务\r\n"},
      {"a\nb", "a\r\nb\r\n"},
      {"a\r\nb\n", "a\r\nb\r\n"},
      {"用法：\n\n  /?\n", "用法：\r\n\r\n  /?\r\n"},
      {"\n", "\r\n"},
      {"a\r", "a\r\n"},
      {"a\r\r\n", "a\r\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(WithCrLf(row.text), row.lines);
  }
  // The usage text, as it goes out: no line feed without its carriage return.
  const std::string usage = WithCrLf(UsageText());
  for (size_t at = usage.find('\n'); at != std::string::npos; at = usage.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(usage[at - 1], '\r') << at;
  }
}

TEST(DecideWithoutProgram, StatusAndCancelAloneTellIdleARefusedTaskStartsNoProgram) {
  using Kind = WithoutProgram::Kind;
  const std::string passed = "您设置的时间已过,请重新设置时间", range = "请输入一个1到300以内的数字！";
  struct Row {
    Command command;
    const char* now;
    WithoutProgram decision;
  };
  const auto remind = system::TaskAction::ShowReminder;
  const Row rows[] = {
      {{.status = true}, "10:00:00", {Kind::TellIdle, ""}},
      {{.cancel = true}, "10:00:00", {Kind::TellIdle, ""}},
      {{.action = remind, .argument = "x", .time = Delay{"5"}}, "10:00:00", {Kind::StartProgram, ""}},
      {{.action = remind, .argument = "x", .time = Delay{"0.5"}, .cancel = true}, "10:00:00", {Kind::StartProgram, ""}},
      {{.action = remind, .argument = "x", .time = Delay{"300"}}, "10:00:00", {Kind::Refuse, range}},
      {{.action = remind, .argument = "x", .time = Delay{"0"}}, "10:00:00", {Kind::Refuse, range}},
      {{.action = remind, .argument = "x", .time = Delay{"abc"}}, "10:00:00", {Kind::Refuse, range}},
      {{.action = remind, .argument = "x", .time = ClockTime{10, 0, 1}}, "10:00:00", {Kind::StartProgram, ""}},
      {{.action = remind, .argument = "x", .time = ClockTime{10, 0, 0}}, "10:00:00", {Kind::Refuse, passed}},
      {{.action = remind, .argument = "x", .time = ClockTime{9, 59, 59}}, "10:00:00", {Kind::Refuse, passed}},
      {{.action = remind, .argument = "x", .time = ClockTime{9, 0, 0, true}}, "10:00:00", {Kind::StartProgram, ""}},
      {{.action = remind, .argument = "x", .time = ClockTime{9, 0, 0, false, true}},
       "10:00:00",
       {Kind::Refuse, passed}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(DecideWithoutProgram(rows[i].command, rows[i].now), rows[i].decision);
  }
}

}  // namespace
}  // namespace tovrek::app
