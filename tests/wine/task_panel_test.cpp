// Defining, arming and counting down the task on the real main window, with fakes.
#include "task_panel_fixture.h"

namespace tovrek::testing {
namespace {

// One button has three parts: it opens the panel, closes it, and cancels a running task. Here
// nothing is armed, so it only shows and hides.
TEST_F(TaskPanelTest, ToggleOpensPanelAndCancelsWithoutLosingInputs) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  ASSERT_TRUE(::IsWindowVisible(main.hwnd()));
  Command(ids::kTaskToggle);
  EXPECT_TRUE(Visible(panel_ids::kTaskPanel));
  EXPECT_EQ(Text(ids::kTaskToggle), L"取消任务");
  SetText(panel_ids::kMinutesBox, L"12");
  Command(ids::kTaskToggle);
  EXPECT_FALSE(Visible(panel_ids::kTaskPanel));
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  // Opening the panel again must not fill it with defaults: the 12 typed before is still there.
  Command(ids::kTaskToggle);
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"12");
}

TEST_F(TaskPanelTest, MinutesBoxTakesDigitsAndBackspaceOnly) {
  Load();
  DefineDelayTask(L"", 0);
  HWND box = Control(panel_ids::kMinutesBox);
  // Sent as characters, the way typing arrives, so the box filters each one: the letter, the
  // point, the minus and the space are dropped and "1a.- 2" leaves "12".
  for (wchar_t typed : std::wstring(L"1a.- 2")) ::SendMessageW(box, WM_CHAR, typed, 0);
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"12");
  ::SendMessageW(box, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"1");
  ::SendMessageW(box, WM_CHAR, VK_RETURN, 0);
  // Enter's character neither enters the box nor clears it.
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"1");
}

TEST_F(TaskPanelTest, EnterArmsOnlyWhileThePanelIsShown) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  // IsDialogMessage is what turns Enter into a press of the default button; a WM_KEYDOWN sent
  // straight to the control would pass that by.
  auto pressEnter = [&] {
    MSG key{Control(ids::kTaskToggle), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    ::IsDialogMessageW(main.hwnd(), &key);
    // Lets anything the key has posted run before the checks.
    PumpPending();
  };
  ::SetFocus(main.hwnd());
  // With the panel hidden Enter must do nothing at all: no task, and no message about a bad input
  // either.
  pressEnter();
  EXPECT_FALSE(TaskRunning());
  EXPECT_TRUE(dialogs_.messages.empty());

  DefineDelayTask(L"1", 0);
  ::SetFocus(Control(panel_ids::kMinutesBox));
  // The same key from the minutes box, now with the panel open and a valid delay in it.
  MSG key{Control(panel_ids::kMinutesBox), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  ::IsDialogMessageW(main.hwnd(), &key);
  PumpPending();
  EXPECT_TRUE(TaskRunning()) << "Enter presses the default button 执行";
}

TEST_F(TaskPanelTest, DelayReminderCountsDownOncePerSecondAndShowsTheMessage) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  promptAnswers_ = {std::wstring(L"该喝水了")};
  DefineDelayTask(L"1", 5);
  // Asked once, on choosing the action; the answer is the task's argument already before 执行.
  ASSERT_EQ(promptCaptions_.size(), 1u);
  EXPECT_EQ(promptCaptions_[0], L"请输入您要提醒的消息");
  EXPECT_EQ(main.Tasks().TaskArgument(), L"该喝水了");

  Command(panel_ids::kArm);
  EXPECT_TRUE(TaskRunning());
  EXPECT_FALSE(Visible(panel_ids::kTaskPanel));
  EXPECT_TRUE(Visible(ids::kTimeLeft));
  EXPECT_EQ(Text(ids::kTaskToggle), L"取消任务");

  // The first tick comes a second after arming, so the text starts at 59 and not at 60.
  Second(kDelayTimer);
  EXPECT_EQ(TimeLeft(), L"距离您设定的任务还有0小时0分钟59秒");
  for (int tick = 2; tick <= 59; ++tick) Second(kDelayTimer);
  EXPECT_EQ(TimeLeft(), L"距离您设定的任务还有0小时0分钟1秒");
  // The window exists ahead of its instant but stays hidden, so both its being made and its being
  // shown are checked, here and after tick 60.
  ASSERT_TRUE(ReminderHwnd()) << "made in the last second";
  EXPECT_FALSE(::IsWindowVisible(ReminderHwnd())) << "but not shown before its instant";
  EXPECT_FALSE(WarningHwnd()) << "no warning for a reminder";

  Second(kDelayTimer);  // tick 60, the minute after "执行", carries the task out
  ASSERT_TRUE(ReminderHwnd());
  EXPECT_TRUE(::IsWindowVisible(ReminderHwnd()));
  EXPECT_EQ(win::WindowText(::GetDlgItem(ReminderHwnd(), scheduler::SelfClosingWindow::kTextLabel)), L"该喝水了");
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  EXPECT_FALSE(Visible(ids::kTimeLeft));
  EXPECT_EQ(TimeLeft(), L"距离您设定的任务还有0小时0分钟1秒") << "the last text stays";

  // A tick may still be on its way when the timer is stopped, so the handler has to bear one with
  // no task.
  Second(kDelayTimer);  // a stray tick after the dispatch does nothing
  EXPECT_TRUE(power_.calls.empty());
  EXPECT_TRUE(launcher_.programs.empty());
}

TEST_F(TaskPanelTest, PowerTaskWarnsAtThirtySecondsAndRequestsWithItsFlags) {
  const struct {
    int action;
    const wchar_t* name;
    const char* exit;
  } rows[] = {{0, L"关闭计算机", "exit:12"}, {1, L"重启计算机", "exit:6"}, {2, L"注销计算机", "exit:4"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action);
    power_.calls.clear();
    // Loaded for each row, since the check at tick 29 needs a program that has made no warning
    // yet.
    Load();
    DefineDelayTask(L"1", row.action);
    EXPECT_EQ(Text(panel_ids::kActionList), row.name);
    Command(panel_ids::kArm);
    // After 29 ticks 31 seconds are left, one too many for the warning.
    for (int tick = 1; tick <= 29; ++tick) Second(kDelayTimer);
    EXPECT_FALSE(WarningHwnd());
    Second(kDelayTimer);  // the count reaches 30
    ASSERT_TRUE(WarningHwnd());
    EXPECT_EQ(win::WindowText(::GetDlgItem(WarningHwnd(), scheduler::SelfClosingWindow::kTextLabel)),
              std::wstring(L"您的计算机将在30秒后") + row.name);
    // Up to one second before the end: the warning by itself requests nothing.
    for (int tick = 31; tick <= 59; ++tick) Second(kDelayTimer);
    EXPECT_TRUE(power_.calls.empty());
    Second(kDelayTimer);
    // The privilege is asked for first, then comes one exit with the row's flags.
    EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", row.exit}));
    EXPECT_FALSE(TaskRunning());
  }
}

TEST_F(TaskPanelTest, WarningOffMeansNoWarning) {
  WriteConfig("[FormSet]\r\nCK_6=0\r\n");
  Load();
  DefineDelayTask(L"1", 0);
  Command(panel_ids::kArm);
  // Runs past both the thirty-second mark and the due instant: without the warning the request is
  // still made, and made once.
  for (int tick = 1; tick <= 61; ++tick) Second(kDelayTimer);
  EXPECT_FALSE(WarningHwnd());
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:12"}));
}

TEST_F(TaskPanelTest, WarningsCancelTaskStopsTheCountdown) {
  Load();
  DefineDelayTask(L"1", 1);
  Command(panel_ids::kArm);
  // Thirty of the sixty seconds, just enough to open the warning.
  for (int tick = 1; tick <= 30; ++tick) Second(kDelayTimer);
  ASSERT_TRUE(WarningHwnd());
  ::SendMessageW(WarningHwnd(), WM_COMMAND, MAKEWPARAM(scheduler::SelfClosingWindow::kCancelTaskButton, BN_CLICKED), 0);
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  EXPECT_FALSE(Visible(ids::kTimeLeft));
  // Ten ticks more than the thirty that were left, so a countdown still running would show itself
  // in the calls.
  for (int tick = 0; tick < 40; ++tick) Second(kDelayTimer);
  EXPECT_TRUE(power_.calls.empty());
}

TEST_F(TaskPanelTest, ProgramAndAddressTasksHandTheirArgumentOver) {
  Load();
  // The chooser opens as soon as action 3 is picked, so its answer has to be ready before that.
  dialogs_.pickedFiles = {std::wstring(L"C:\\Program Files\\My Tools\\tool.exe")};
  DefineDelayTask(L"1", 3);
  ASSERT_EQ(dialogs_.filters.size(), 1u);
  EXPECT_EQ(dialogs_.filters[0], L"可执行程序(*.exe)|*.exe");
  Command(panel_ids::kArm);
  for (int tick = 1; tick <= 61; ++tick) Second(kDelayTimer);
  // Handed over whole: the spaces neither split the path nor put quotes around it.
  EXPECT_EQ(launcher_.programs, (std::vector<std::wstring>{L"C:\\Program Files\\My Tools\\tool.exe"}));

  promptAnswers_ = {std::wstring(L"www.example.com")};
  // Minutes and mode are left from the first task, so only the action is chosen anew.
  Command(ids::kTaskToggle);
  Pick(panel_ids::kActionList, 4);
  EXPECT_EQ(promptCaptions_.back(), L"请输入您要打开的网址");
  Command(panel_ids::kArm);
  for (int tick = 1; tick <= 61; ++tick) Second(kDelayTimer);
  EXPECT_EQ(launcher_.addresses, (std::vector<std::wstring>{L"www.example.com"}));
  EXPECT_TRUE(power_.calls.empty());
}

TEST_F(TaskPanelTest, TheProgramChooserStartsFromTheProgramChosenLast) {
  Load();
  dialogs_.pickedFiles = {std::wstring(L"C:\\tools\\a.exe")};
  DefineDelayTask(L"1", 3);  // nothing chosen yet: the chooser starts empty
  promptAnswers_ = {std::wstring(L"提醒")};
  Pick(panel_ids::kActionList, 5);  // a reminder text in between
  // No picked file is left in the fake, which counts as a cancelled chooser.
  Pick(panel_ids::kActionList, 3);  // cancelled: the program chosen before is the task's again
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"C:\\tools\\a.exe");
  // The second chooser starts from the program although the argument was 提醒 by then, so the chosen
  // program is remembered apart from the task's argument.
  EXPECT_EQ(dialogs_.startPaths, (std::vector<std::wstring>{L"", L"C:\\tools\\a.exe"}));
}

TEST_F(TaskPanelTest, EmptyProgramOrAddressIsRefusedAtArming) {
  Load();
  DefineDelayTask(L"1", 3);  // the dialog was cancelled with no earlier file
  Command(panel_ids::kArm);
  EXPECT_FALSE(TaskRunning());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"请先选择要打开的程序！");
  EXPECT_EQ(dialogs_.messages[0].style, 48u);
  // A refusal leaves the panel open, so the steps below choose another action without opening it
  // again.
  EXPECT_TRUE(Visible(panel_ids::kTaskPanel));

  // An empty answer is still an answer and becomes the argument; a closed prompt would be
  // std::nullopt.
  promptAnswers_ = {std::wstring()};  // "确定" on an empty prompt
  Pick(panel_ids::kActionList, 4);
  Command(panel_ids::kArm);
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(dialogs_.messages.back().text, L"请先输入要打开的网址！");

  promptAnswers_ = {std::wstring()};  // an empty reminder is allowed
  Pick(panel_ids::kActionList, 5);
  Command(panel_ids::kArm);
  // Only a program and an address need an argument; the same empty text arms a reminder.
  EXPECT_TRUE(TaskRunning());
}

TEST_F(TaskPanelTest, PromptClosedKeepsTheEarlierArgument) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  // The second prompt, for the address, is closed without an answer, so "first" stays although the
  // action has changed.
  promptAnswers_ = {std::wstring(L"first"), std::nullopt};
  DefineDelayTask(L"1", 5);
  Pick(panel_ids::kActionList, 4);
  EXPECT_EQ(main.Tasks().TaskArgument(), L"first");
}

// Both ends are shut out: 0 and 300 are refused and 299 is taken. An empty box gets the same
// message as a number out of range.
TEST_F(TaskPanelTest, DelayOutsideTheOpenIntervalIsRefused) {
  const wchar_t* refused[] = {L"300", L"0", L"", L"1000"};
  Load();
  DefineDelayTask(L"", 0);
  for (const wchar_t* minutes : refused) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(minutes)));
    // Cleared on each pass, so that a size of 1 means this refusal and not an earlier one.
    dialogs_.messages.clear();
    SetText(panel_ids::kMinutesBox, minutes);
    Command(panel_ids::kArm);
    EXPECT_FALSE(TaskRunning());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, L"请输入一个1到300以内的数字！   ");
    EXPECT_EQ(dialogs_.messages[0].title, L"提示:");
    EXPECT_EQ(dialogs_.messages[0].style, 48u);
    // The focus goes back to the box, ready for another number.
    EXPECT_EQ(::GetFocus(), Control(panel_ids::kMinutesBox));
  }
  SetText(panel_ids::kMinutesBox, L"299");
  Command(panel_ids::kArm);
  EXPECT_TRUE(TaskRunning());
  Second(kDelayTimer);
  // 299 × 60 - 1 = 17939 seconds, which is 4 h 58 min 59 s.
  EXPECT_EQ(TimeLeft(), L"距离您设定的任务还有4小时58分钟59秒");
}

TEST_F(TaskPanelTest, ClockTimeTodayAndTomorrow) {
  Load();
  clock_.now = {2011, 1, 3, 10, 0, 0};
  // No mode is chosen here: the panel starts in time-of-day mode, today.
  Command(ids::kTaskToggle);
  // The picker still says 12:00:00 from the defaults.
  Command(panel_ids::kArm);
  ASSERT_TRUE(TaskRunning());
  Second(kClockTimeTimer);
  EXPECT_EQ(TimeLeft(), L"距离您设定的任务还有1小时59分钟59秒");  // 7200 - 1

  Command(ids::kTaskToggle);  // cancel
  // The first press cancelled the task, this one opens the panel again; the picker still says
  // 12:00:00.
  Command(ids::kTaskToggle);
  // One second past the time set, so the time left would be negative.
  clock_.now = {2011, 1, 3, 12, 0, 1};
  Command(panel_ids::kArm);
  EXPECT_FALSE(TaskRunning());
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_EQ(dialogs_.messages.back().text, L"您设置的时间已过,请重新设置时间  ");
  EXPECT_EQ(dialogs_.messages.back().title, L"提示");

  // Nothing would be left to count, so equal counts as passed: the target must lie after now.
  clock_.now = {2011, 1, 3, 12, 0, 0};  // the very second: refused too, never a stale count
  Command(panel_ids::kArm);
  EXPECT_FALSE(TaskRunning());

  // The panel has stayed open through both refusals. The same 12:00:00 is now a full day ahead and
  // is accepted.
  Pick(panel_ids::kDayList, 1);  // 明天
  Command(panel_ids::kArm);
  ASSERT_TRUE(TaskRunning());
  Second(kClockTimeTimer);
  EXPECT_EQ(TimeLeft(), L"距离您设定的任务还有23小时59分钟59秒");  // 86400 - 1
}

}  // namespace
}  // namespace tovrek::testing
