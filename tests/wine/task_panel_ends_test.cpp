// How the task on the real main window ends, with fakes: quitting while it runs, the tray's power items, a refused
// request, late ticks, a sleep, a program or address that cannot be opened, the tray tip.
#include "task_panel_fixture.h"

namespace tovrek::testing {
namespace {

TEST_F(TaskPanelTest, QuitWhileRunningAsksAndNoKeepsTheTask) {
  Load();
  // Queued before the action is chosen: picking action 5 asks for the reminder's text at once, not
  // at arming.
  promptAnswers_ = {std::wstring(L"x")};
  DefineDelayTask(L"1", 5);
  Command(panel_ids::kArm);
  dialogs_.answers = {IDNO};
  Command(ids::kQuit);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"您有任务在运行,是否确定退出程序？");
  EXPECT_EQ(dialogs_.messages[0].style, 36u);
  EXPECT_EQ(ended_, 0);
  // After a No nothing may have been taken down yet: the task, the tray icon and the program are
  // all still there.
  EXPECT_TRUE(TaskRunning());
  EXPECT_TRUE(TrayIconShown());
  dialogs_.answers = {IDYES};
  Command(ids::kQuit);
  EXPECT_EQ(ended_, 1);
}

// No second passes in this test, so the requests can only come from the menu items and not from
// the task, due in five minutes.
TEST_F(TaskPanelTest, TrayPowerItemActsAtOnceAndLeavesTheTaskAlone) {
  Load();
  DefineDelayTask(L"5", 0);
  Command(panel_ids::kArm);
  TrayCommand(tray::MenuCommand::LogOff);
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:4"}));
  TrayCommand(tray::MenuCommand::Restart);
  // The calls pile up from the item before, so only the last one is compared.
  EXPECT_EQ(power_.calls.back(), "exit:6");
  EXPECT_TRUE(TaskRunning());
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(TaskPanelTest, RefusedPowerRequestIsReportedAndLeavesTheProgramIdle) {
  Load();
  power_.refuse = true;
  DefineDelayTask(L"1", 0);
  Command(panel_ids::kArm);
  // Tick 60 carries the task out and is refused; tick 61 shows that the request is not tried
  // again, as the calls below still hold one exit.
  for (int tick = 1; tick <= 61; ++tick) Second(kDelayTimer);
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:12"}));
  // Stops the test here if nothing was told, since back() on an empty vector is undefined.
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_NE(dialogs_.messages.back().text.find(L"关闭计算机"), std::wstring::npos);
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
}

// The count must come from the clock and not from the number of ticks: 299 minutes are 17940
// seconds, but only some 2458 ticks arrive.
TEST_F(TaskPanelTest, LateAndMergedTicksDoNotMakeTheTaskLate) {
  Load();
  DefineDelayTask(L"299", 0);
  Command(panel_ids::kArm);
  // The timer is starved for long stretches: far fewer ticks than seconds arrive.
  uint64_t elapsed = 0;
  // The second condition ends the loop even if the task never does.
  while (TaskRunning() && elapsed < 17941'000) {
    clock_.Advance(7'300);
    elapsed += 7'300;
    // Tick alone, without Second, which would move the clock by a further second.
    Tick(app_->Task().hwnd(), kDelayTimer);
  }
  EXPECT_FALSE(TaskRunning());
  EXPECT_LE(elapsed, 17941'000u + 7'300u) << "dispatched on the first tick at or after the due instant";
  // Tick 2457 falls at 17936.1 s and must not fire; tick 2458, at 17943.4 s, is the first past
  // 17940 and lies within both bounds.
  EXPECT_GE(elapsed, 17941'000u - 500u);
  // One privilege and one exit: dispatched once.
  EXPECT_EQ(power_.calls.size(), 2u);
}

TEST_F(TaskPanelTest, PowerTaskOverdueAfterSleepGetsThirtySecondsAndTheWarning) {
  Load();
  DefineDelayTask(L"2", 0);
  Command(panel_ids::kArm);
  Second(kDelayTimer);
  // With the second before it 601 seconds have gone, so the task of 120 seconds is 481 seconds
  // overdue at the next tick.
  clock_.Sleep(600'000);  // the lid closed for ten minutes
  Tick(app_->Task().hwnd(), kDelayTimer);
  EXPECT_TRUE(TaskRunning());
  EXPECT_TRUE(power_.calls.empty());
  EXPECT_TRUE(WarningHwnd());
  // Exactly 30, as that tick did not move the clock: the new time runs from the waking, not from
  // the old due instant.
  EXPECT_EQ(TimeLeft(), L"距离您设定的任务还有0小时0分钟30秒");
  // Thirty ticks use up the new time; one more shows that the request is not repeated.
  for (int tick = 0; tick < 31; ++tick) Second(kDelayTimer);
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:12"}));
}

TEST_F(TaskPanelTest, AProgramOrAddressThatCannotBeOpenedIsReportedOnceIdle) {
  const struct {
    int action;
    const wchar_t* argument;
    const wchar_t* text;
  } rows[] = {{3, L"C:\\gone\\tool.exe", L"无法启动程序：C:\\gone\\tool.exe"},
              {4, L"bad:address", L"无法打开网址：bad:address"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action);
    Load();
    launcher_.fail = true;
    dialogs_.messages.clear();
    // Both answers are set for either row: action 3 asks the file chooser, action 4 the prompt.
    dialogs_.pickedFiles = {std::wstring(row.argument)};
    promptAnswers_ = {std::wstring(row.argument)};
    DefineDelayTask(L"1", row.action);
    Command(panel_ids::kArm);
    std::wstring captionWhileTold;
    // Read while the message is still open, since afterwards the caption would be idle in either
    // order.
    dialogs_.whileOpen = [&] { captionWhileTold = Text(ids::kTaskToggle); };
    for (int tick = 1; tick <= 61; ++tick) Second(kDelayTimer);
    // The callback refers to a local of this pass of the loop.
    dialogs_.whileOpen = nullptr;
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, row.text);
    EXPECT_EQ(dialogs_.messages[0].title, L"提示");
    EXPECT_EQ(dialogs_.messages[0].style, 48u);
    EXPECT_EQ(captionWhileTold, L"添加任务") << "told after the program is back to idle";
    EXPECT_FALSE(TaskRunning());
  }
}

TEST_F(TaskPanelTest, TrayTipSaysWhatWillHappenAndWhenWhileATaskRuns) {
  app::Application& app = Load();
  // Set before arming, so that ten minutes end at 23:30:00, still on the same day.
  clock_.now = {2011, 1, 3, 23, 20, 0};
  EXPECT_EQ(app.Tray()->Tip(), L"Tovrek2010 v2.1");
  DefineDelayTask(L"10", 0);
  Command(panel_ids::kArm);
  EXPECT_EQ(app.Tray()->Tip(), L"Tovrek2010 v2.1 - 关闭计算机 23:30:00（还有 10分00秒）");
  Second(kDelayTimer);
  EXPECT_EQ(app.Tray()->Tip(), L"Tovrek2010 v2.1 - 关闭计算机 23:30:00（还有 9分59秒）");
  Command(ids::kTaskToggle);  // cancel
  EXPECT_EQ(app.Tray()->Tip(), L"Tovrek2010 v2.1");

  // A time-of-day task shows its target time (a second later now: 12 h 39 min 59 s to go at arming).
  Command(ids::kTaskToggle);
  ::SendMessageW(Control(panel_ids::kClockTimeOption), BM_CLICK, 0, 0);
  // Entry 1 is tomorrow; today's 12:00:00 has passed by 23:20 and would be refused at arming.
  Pick(panel_ids::kDayList, 1);
  promptAnswers_ = {std::wstring(L"x")};
  Pick(panel_ids::kActionList, 5);
  Command(panel_ids::kArm);
  // A time-of-day task counts on its own timer. At 23:20:02 there are 12:39:58 left to the next
  // noon.
  Second(kClockTimeTimer);
  EXPECT_EQ(app.Tray()->Tip(), L"Tovrek2010 v2.1 - 消息提醒 12:00:00（还有 12小时39分58秒）");
}

}  // namespace
}  // namespace tovrek::testing
