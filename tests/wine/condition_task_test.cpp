// Tasks that wait for a condition ("条件触发"): set in the task panel with the real mouse and keys or given on the
// command line, read through the recording fakes of the machine on the running task's real timer, a program's
// end waited on through its handles, refused when the machine cannot be read, and kept over a restart.
#include "main_window_fixture.h"

#include <string>
#include <vector>

#include "app/command_line.h"
#include "real_input.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "system/system_words_win.h"
#include "win/text.h"

namespace tovrek::testing {
namespace {

using app::Answer;
using app::ExitCode;

// Pumps for `ms`, whatever comes.
void PumpFor(DWORD ms) {
  // The wait ends after at most 50 ms even when no message comes, so the end time is checked again
  // on a quiet queue. The call may therefore return a little later than `ms`, which suits checks
  // that something has not happened.
  const ULONGLONG end = ::GetTickCount64() + ms;
  while (::GetTickCount64() < end) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpPending();
  }
}

// Tests arm a task through the panel or through CarryOut, change the fields of conditionProbes_,
// let a timer tick, then compare what is shown, what power_ recorded and what the settings file
// holds. Every helper asks app_ afresh, so none of them holds a window or task from before a Load.
class ConditionTaskTest : public MainWindowTest {
 protected:
  Answer CarryOut(std::vector<std::string> arguments) { return app_->CarryOut(arguments); }
  std::string Status() { return CarryOut({"/status"}).text; }
  HWND TaskWindow() { return app_->Task().hwnd(); }
  // Whether the running task has its one-second timer (taken away to find out).
  bool SecondTimerRuns() { return ::KillTimer(TaskWindow(), kDelayTimer) != FALSE; }
  // Reminder() can be null when no reminder has been made, so it is tested before IsOpen.
  // WarningShown guards its pointer in the same way.
  bool ReminderShown() { return app_->Task().Reminder() && app_->Task().Reminder()->IsOpen(); }
  bool WarningShown() {
    const scheduler::WarningWindow* warning = app_->Task().Warning();
    return warning && ::IsWindowVisible(warning->hwnd());
  }
  // Looks for the raw mode line in the settings file's bytes. Without a file the bytes count as
  // empty, so the task counts as not kept.
  bool Kept() {
    const std::string bytes = ConfigBytes().value_or("");
    return bytes.find("Mode=Condition") != std::string::npos;
  }
};

TEST_F(ConditionTaskTest, SetInThePanelWithTheRealMouseAndKeysItWaitsOnItsRealTimerAndWarnsFirst) {
  Load();
  ASSERT_TRUE(BringToFront(MainHwnd()));
  Click(Control(ids::kTaskToggle));
  ASSERT_TRUE(Visible(panel_ids::kTaskPanel));
  Click(Control(panel_ids::kConditionOption));
  ASSERT_TRUE(Checked(panel_ids::kConditionOption));
  EXPECT_FALSE(Checked(panel_ids::kClockTimeOption));
  // Choosing the condition option must shut off the inputs of the other modes. The Tab step
  // further down relies on this, because a disabled control takes no focus.
  EXPECT_FALSE(Enabled(panel_ids::kTimePicker));
  EXPECT_FALSE(Enabled(panel_ids::kMinutesBox));
  EXPECT_TRUE(Enabled(panel_ids::kConditionList));
  EXPECT_EQ(Text(panel_ids::kConditionList), L"无人操作");
  EXPECT_FALSE(Visible(panel_ids::kConditionLimitBox));
  EXPECT_FALSE(Visible(panel_ids::kProgramBox));
  // Tab goes from the option past the disabled time inputs to the condition list; the arrow keys browse it.
  PressKey(VK_TAB);
  ASSERT_EQ(::GetFocus(), Control(panel_ids::kConditionList));
  PressKey(VK_DOWN);
  EXPECT_EQ(Text(panel_ids::kConditionList), L"程序结束");
  EXPECT_TRUE(Visible(panel_ids::kProgramBox));
  EXPECT_FALSE(Visible(panel_ids::kConditionMinutesBox));
  // Each entry brings its own inputs and starting values: 10 KB/s for 3 minutes here, 30 minutes
  // for the idle entry. Reading the boxes after each key proves that they follow the list.
  PressKey(VK_DOWN);
  EXPECT_EQ(Text(panel_ids::kConditionList), L"网络空闲");
  EXPECT_EQ(Text(panel_ids::kConditionLimitBox), L"10");
  EXPECT_EQ(Text(panel_ids::kConditionLimitUnit), L"KB/s");
  EXPECT_EQ(Text(panel_ids::kConditionMinutesBox), L"3");
  // Two steps up lead from the third entry back to the first, whose minutes must be 30 again and
  // not the 3 of the network entry.
  PressKey(VK_UP);
  PressKey(VK_UP);
  EXPECT_EQ(Text(panel_ids::kConditionList), L"无人操作");
  EXPECT_EQ(Text(panel_ids::kConditionMinutesBox), L"30");
  PressKey(VK_TAB);
  ASSERT_EQ(::GetFocus(), Control(panel_ids::kConditionMinutesBox)) << "past the hidden limit";
  // The caret goes to the end first, so that the backspaces delete leftwards. Four of them clear
  // the "30" with room to spare, and the box then holds just the typed "1".
  PressKey(VK_END);
  for (int i = 0; i < 4; ++i) PressKey(VK_BACK);
  TypeText(L"1");
  EXPECT_EQ(Text(panel_ids::kConditionMinutesBox), L"1");
  // 59 s without input at arming: the next reading is due a second later, when the idle time reaches its minute.
  conditionProbes_.lastInputTick = conditionProbes_.tickCount - 59'000;
  Click(Control(panel_ids::kArm));

  ASSERT_TRUE(TaskRunning());
  EXPECT_TRUE(app_->Task().Awaiting());
  // The idle time is counted in whole minutes: 59 s is still 0 of 1. The window, the tray tip and
  // the status answer must all give the same words.
  EXPECT_EQ(Text(ids::kTimeLeft), L"等待：无人操作 0/1 分钟");
  EXPECT_EQ(app_->Tray()->Tip(), L"Tovrek2010 v2.1 - 关闭计算机 等待：无人操作 0/1 分钟");
  EXPECT_EQ(Status(), "关闭计算机 等待：无人操作 0/1 分钟");
  EXPECT_TRUE(Kept());
  // Nobody touches the machine for a minute: the real timer's next reading finds it, and the warning comes first.
  const int readsBefore = conditionProbes_.lastInputReads;
  // Idle time is the gap between the two fake ticks. Moving the last input back to 60'000 ms
  // before now makes exactly one minute, without the test waiting for it.
  conditionProbes_.lastInputTick = conditionProbes_.tickCount - 60'000;
  // The timer ticks once a second, so 3 s leaves room for a late tick. No tick is sent by hand
  // here, which is what shows that the real timer is running.
  ASSERT_TRUE(PumpUntil([this] { return WarningShown(); }, 3000));
  EXPECT_GT(conditionProbes_.lastInputReads, readsBefore);
  EXPECT_TRUE(power_.calls.empty());
  EXPECT_EQ(Status(), "关闭计算机 " + win::Narrow(app_->Task().DueTime()) + " 还有 0分30秒");
  // Ticks sent by hand run the warning's 30 seconds down without waiting for them.
  for (int second = 0; second < 30; ++second) Second(kDelayTimer);
  // The whole list is compared, so an action carried out twice, or without the privilege being
  // asked for first, fails here too.
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:12"}));
  EXPECT_FALSE(TaskRunning());
  EXPECT_FALSE(Kept());
  // Nothing reads the machine once no such task waits.
  const int readsAfter = conditionProbes_.lastInputReads;
  // 1.5 s is longer than the timer's one-second period, so a timer left running would have made at
  // least one more reading.
  PumpFor(1500);
  EXPECT_EQ(conditionProbes_.lastInputReads, readsAfter);
}

TEST_F(ConditionTaskTest, TheWarningsCancelTaskCancelsAHeldCondition) {
  Load();
  ASSERT_EQ(CarryOut({"/restart", "/idle", "5"}).code, ExitCode::Done);
  // 5 * 60'000 ms is the full five minutes asked for with "/idle 5", so the single tick below is
  // enough to bring up the warning.
  conditionProbes_.lastInputTick = conditionProbes_.tickCount - 5 * 60'000;
  Tick(TaskWindow(), kDelayTimer);
  ASSERT_TRUE(WarningShown());
  ASSERT_TRUE(BringToFront(app_->Task().Warning()->hwnd()));
  Click(::GetDlgItem(app_->Task().Warning()->hwnd(), scheduler::WarningWindow::kCancelTaskButton));
  EXPECT_FALSE(TaskRunning());
  // 35 ticks are more than the 30 seconds a warning lasts, so a countdown that survived the
  // cancelling would have reached the power call.
  for (int second = 0; second < 35; ++second) Second(kDelayTimer);
  EXPECT_TRUE(power_.calls.empty());
}

TEST_F(ConditionTaskTest, AProgramsEndIsWaitedOnThroughItsProcessesHandlesWithoutATimer) {
  // Two processes differ only in the case of their names and both must count; the third has
  // another name and must not. The command line gives "backup" without its ending, and the answer
  // names backup.exe.
  conditionProbes_.processes = {{40, L"backup.exe"}, {41, L"BACKUP.EXE"}, {42, L"other.exe"}};
  Load();
  const Answer answer = CarryOut({"/remind", "备份完成", "/afterexit", "backup"});
  EXPECT_EQ(answer.code, ExitCode::Done);
  EXPECT_EQ(answer.text, "消息提醒 等待：程序结束 backup.exe (2 个进程)");
  EXPECT_EQ(conditionProbes_.opened, (std::vector<uint32_t>{40, 41, 40, 41}));  // looked at, then waited on
  EXPECT_EQ(Text(ids::kTimeLeft), L"等待：程序结束 backup.exe (2 个进程)");
  // The helper removes the timer if it finds one, so this is a one-time check. What follows must
  // then come from the process handles alone.
  EXPECT_FALSE(SecondTimerRuns());
  EXPECT_TRUE(Kept());
  // The count is taken after arming, which itself lists the processes, so the comparison at the
  // end covers only the time of waiting.
  const int lists = conditionProbes_.processLists;
  conditionProbes_.End(41);
  ASSERT_TRUE(PumpUntil([this] { return Status() == "消息提醒 等待：程序结束 backup.exe (1 个进程)"; }, 3000));
  EXPECT_EQ(Text(ids::kTimeLeft), L"等待：程序结束 backup.exe (1 个进程)");
  conditionProbes_.End(42);  // not the program's
  PumpFor(300);
  EXPECT_FALSE(ReminderShown());
  conditionProbes_.End(40);
  ASSERT_TRUE(PumpUntil([this] { return ReminderShown(); }, 3000));
  EXPECT_FALSE(TaskRunning());
  EXPECT_FALSE(Kept());
  EXPECT_EQ(conditionProbes_.processLists, lists) << "the processes are never listed again while it waits";
}

TEST_F(ConditionTaskTest, WhatCannotBeWaitedForIsRefusedAndNothingIsArmed) {
  struct Row {
    const char* what;
    std::vector<std::string> line;
    std::function<void(FakeConditionProbes&)> machine;
    std::string refusal;
  };
  // The system's own words for an error are fetched with SystemWords instead of being written out,
  // so the rows hold whatever language the system speaks.
  const Row rows[] = {
      {"no process of the program",
       {"/shutdown", "/afterexit", "backup.exe"},
       [](FakeConditionProbes& m) {
         m.processes = {{7, L"other.exe"}};
       },
       "没有正在运行的 backup.exe，无法等待它结束。"},
      {"a process that cannot be opened",
       {"/shutdown", "/afterexit", "backup.exe"},
       [](FakeConditionProbes& m) {
         // One of the two processes can be opened and the other cannot. That is enough to refuse
         // the whole task, and the refusal names process 8, the one at fault.
         m.processes = {{7, L"backup.exe"}, {8, L"backup.exe"}};
         m.openErrors[8] = ERROR_ACCESS_DENIED;
       },
       "无法等待 backup.exe 的进程 8 结束：" + system::SystemWords(ERROR_ACCESS_DENIED)},
      {"the processes cannot be listed",
       {"/shutdown", "/afterexit", "backup.exe"},
       [](FakeConditionProbes& m) { m.processesError = ERROR_NOT_ENOUGH_MEMORY; },
       "无法列出正在运行的程序：" + system::SystemWords(ERROR_NOT_ENOUGH_MEMORY)},
      {"no traffic counters",
       {"/shutdown", "/netidle"},
       [](FakeConditionProbes& m) { m.trafficError = ERROR_NOT_SUPPORTED; },
       "无法读取网络流量计数：" + system::SystemWords(ERROR_NOT_SUPPORTED)},
      {"no processor times",
       {"/shutdown", "/cpuidle", "5"},
       [](FakeConditionProbes& m) { m.processorsError = ERROR_ACCESS_DENIED; },
       "无法读取处理器的使用时间：" + system::SystemWords(ERROR_ACCESS_DENIED)},
      {"no last input",
       {"/shutdown", "/idle", "5"},
       [](FakeConditionProbes& m) { m.lastInputError = ERROR_ACCESS_DENIED; },
       "无法读取最后一次键盘或鼠标输入的时间：" + system::SystemWords(ERROR_ACCESS_DENIED)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The probes are reset before each row sets up its machine, so an error from one row cannot
    // cause the refusal expected in the next.
    conditionProbes_ = {};
    row.machine(conditionProbes_);
    Load();
    const Answer answer = CarryOut(row.line);
    EXPECT_EQ(answer.code, ExitCode::Refused);
    EXPECT_EQ(answer.text, row.refusal);
    EXPECT_FALSE(TaskRunning());
    EXPECT_FALSE(Kept());
  }
}

TEST_F(ConditionTaskTest, ThePanelRefusesNumbersOutOfRangeWithABox) {
  Load();
  OpenTaskPanel();
  ::SendMessageW(Control(panel_ids::kConditionOption), BM_CLICK, 0, 0);
  struct Row {
    int entry;  // of the condition list
    int box;
    const wchar_t* typed;
    const wchar_t* refusal;
  };
  // The entries count from 0 in the order of the list: idle, program's end, network, processors.
  // The numbers typed lie just outside the range, such as 0 and 1441 for 1 to 1440, or are left
  // out.
  const Row rows[] = {
      {0, panel_ids::kConditionMinutesBox, L"0", L"请输入一个1到1440以内的分钟数！"},
      {0, panel_ids::kConditionMinutesBox, L"1441", L"请输入一个1到1440以内的分钟数！"},
      {2, panel_ids::kConditionLimitBox, L"", L"请输入一个1到1000000以内的流量（KB/s）！"},
      {3, panel_ids::kConditionLimitBox, L"100", L"请输入一个1到99以内的百分数！"},
      {1, panel_ids::kProgramBox, L"C:\\a\\b.exe",
       L"程序名应为文件名（如 backup.exe），不能含有路径或字符 \\ / : * ? \" < > |"},
      {1, panel_ids::kProgramBox, L"", L"请输入要等待结束的程序名（如 backup.exe）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(win::Narrow(row.refusal));
    // The entry is picked before the box is filled, because the choice decides which boxes are in
    // use and what they start with.
    Pick(panel_ids::kConditionList, row.entry);
    SetText(row.box, row.typed);
    dialogs_.messages.clear();
    Command(panel_ids::kArm);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, row.refusal);
    EXPECT_FALSE(TaskRunning());
    // The focus may be on the box itself or on a child window inside it, as with the edit field of
    // a combo box, so the parent is accepted too.
    HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == Control(row.box) || ::GetParent(focus) == Control(row.box)) << "the focus on the box at fault";
  }
}

TEST_F(ConditionTaskTest, TheNetworkAndTheProcessorsQuietForTheirMinutes) {
  struct Row {
    const char* what;
    std::vector<std::string> line;
    std::function<void(FakeConditionProbes&, int second)> second;  // the machine in each second
    int carriedAt;                                                 // the second it is carried out
    const char* oneMinuteIn;                                       // what is shown after 30 s
  };
  // The quiet minute counts from the last busy second. At 1000 bytes a second the line is under 10
  // KB/s from the start, so the task is carried out at second 60; with 20 s of download first, at
  // 20 + 60 = 80.
  const Row rows[] = {
      {"1000 bytes a second, for a minute",
       {"/displayoff", "/netidle", "10", "/for", "1"},
       [](FakeConditionProbes& m, int) { m.counters[0].received += 1000; },
       60,
       "关闭显示器 等待：网络空闲 1.0 KB/s < 10 KB/s，0/1 分钟"},
      {"a download that ends after 20 s",
       {"/displayoff", "/netidle", "/for", "1"},
       [](FakeConditionProbes& m, int second) { m.counters[0].received += second <= 20 ? 500'000 : 100; },
       80,
       "关闭显示器 等待：网络空闲 0.1 KB/s < 10 KB/s，0/1 分钟"},
      {"the processors at 5%",
       {"/lock", "/cpuidle", "/for", "1"},
       [](FakeConditionProbes& m, int) {
         // Times are in 100 ns units and kernel time includes idle time, as Windows reports it.
         // Each second adds 9'700'000 + 300'000 = 10'000'000 in all, of which 9'500'000 is idle,
         // so 500'000 or 5.0% is busy.
         m.times.idle += 9'500'000;
         m.times.kernel += 9'700'000;
         m.times.user += 300'000;
       },
       60,
       "锁定计算机 等待：CPU空闲 5.0% < 10%，0/1 分钟"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    conditionProbes_ = {};
    power_.calls.clear();
    Load();
    ASSERT_EQ(CarryOut(row.line).code, ExitCode::Done);
    int carried = 0;
    for (int second = 1; second <= 200 && !carried; ++second) {
      // The machine changes before the tick, so that the reading made by the tick sees this
      // second's traffic or processor time.
      row.second(conditionProbes_, second);
      Second(kDelayTimer);
      if (second == 30) {
        EXPECT_EQ(Status(), row.oneMinuteIn);
      }
      if (!power_.calls.empty()) carried = second;
    }
    // `carried` stays 0 if nothing happens within the 200 seconds, so a task that never ends its
    // wait fails here instead of looping on.
    EXPECT_EQ(carried, row.carriedAt);
    EXPECT_FALSE(TaskRunning());
  }
}

TEST_F(ConditionTaskTest, KeptOverARestartAndAProgramsEndJudgedAfreshByItsName) {
  conditionProbes_.processes = {{40, L"render.exe"}};
  Load();
  ASSERT_EQ(CarryOut({"/shutdown", "/afterexit", "render.exe"}).code, ExitCode::Done);
  const std::string bytes = ConfigBytes().value_or("");
  EXPECT_NE(bytes.find("Mode=Condition"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Condition=ProgramEnd"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Program=\"render.exe\""), std::string::npos) << bytes;
  // Started again while it runs, under a new process id: waited for afresh.
  conditionProbes_.processes = {{77, L"render.exe"}};
  // Loading again stands for a restart: the task comes back from the settings file, which holds
  // the program's name, and process 77 is found by that name.
  Load();
  EXPECT_TRUE(app_->Task().Awaiting());
  EXPECT_EQ(Status(), "关闭计算机 等待：程序结束 render.exe (1 个进程)");
  // Started again when it has ended: missed, never carried out late.
  conditionProbes_.processes = {};
  dialogs_.messages.clear();
  Load();
  EXPECT_FALSE(TaskRunning());
  EXPECT_TRUE(power_.calls.empty());
  // The messages were cleared before this start, so exactly one box, the one about the missed
  // task, belongs to it.
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"已错过的任务：关闭计算机（等待结束的程序 render.exe 已不在运行）");
  EXPECT_FALSE(Kept());
  // An idle task comes back as it was.
  ASSERT_EQ(CarryOut({"/sleep", "/idle", "45"}).code, ExitCode::Done);
  Load();
  // The 45 minutes come from the settings file, since nothing was given again after the restart.
  EXPECT_EQ(Status(), "睡眠 等待：无人操作 0/45 分钟");
}

}  // namespace
}  // namespace tovrek::testing
