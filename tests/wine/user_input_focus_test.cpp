// Real keys and clicks on the real main window: where the focus goes after arming, Enter, Escape, "添加任务", the tray.
#include "user_input_fixture.h"

namespace tovrek::testing {
namespace {

TEST_F(UserInputTest, AfterArmingTheFocusLeavesTheHiddenPanelAndArmingAgainDoesNothing) {
  LoadInFront();
  Click(Control(ids::kTaskToggle));
  Click(Control(panel_ids::kDelayOption));
  ASSERT_TRUE(Checked(panel_ids::kDelayOption));
  SetText(panel_ids::kMinutesBox, L"2");
  Click(Control(panel_ids::kArm));
  ASSERT_TRUE(TaskRunning());
  EXPECT_FALSE(Visible(panel_ids::kTaskPanel));
  EXPECT_EQ(::GetFocus(), Control(ids::kTaskToggle)) << "the focus is on the button that now says 取消任务";
  for (int second = 0; second < 10; ++second) Second(kDelayTimer);
  EXPECT_EQ(Text(ids::kTimeLeft), L"距离您设定的任务还有0小时1分钟50秒");

  // "执行" pressed again (it cannot be seen, but a message can still reach it) leaves the countdown alone.
  Command(panel_ids::kArm);
  Second(kDelayTimer);
  EXPECT_EQ(Text(ids::kTimeLeft), L"距离您设定的任务还有0小时1分钟49秒");

  // Space presses the focused "取消任务", never the hidden "执行".
  PressKey(VK_SPACE);
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  EXPECT_FALSE(Visible(panel_ids::kTaskPanel));
  EXPECT_TRUE(power_.calls.empty());
}

TEST_F(UserInputTest, EnterPressesTheFocusedButtonElseExecuteWhileThePanelShows) {
  LoadInFront();
  // Tab from "隐藏程序" to "添加任务", and Enter presses it.
  ::SetFocus(Control(ids::kHide));
  PressKey(VK_TAB);
  ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), ids::kTaskToggle);
  PressKey(VK_RETURN);
  EXPECT_TRUE(Visible(panel_ids::kTaskPanel));
  EXPECT_FALSE(TaskRunning());
  EXPECT_TRUE(::IsWindowVisible(MainHwnd()));

  // In the minutes box Enter presses the default button "执行".
  Click(Control(panel_ids::kDelayOption));
  Click(Control(panel_ids::kMinutesBox));
  ASSERT_EQ(::GetFocus(), Control(panel_ids::kMinutesBox));
  PressKey(VK_BACK);
  PressKey(VK_BACK);
  TypeText(L"1x5");
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"15") << "digits only";
  PressKey(VK_RETURN);
  EXPECT_TRUE(TaskRunning());
  EXPECT_EQ(app_->Task().Task().count, 15 * 60);
}

TEST_F(UserInputTest, EnterWithNoButtonFocusedAndThePanelHiddenPressesNothing) {
  LoadInFront();
  ::SetFocus(MainHwnd());
  PressKey(VK_RETURN);
  EXPECT_FALSE(TaskRunning());
  EXPECT_FALSE(Visible(panel_ids::kTaskPanel));
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(::IsWindowVisible(MainHwnd()));
}

TEST_F(UserInputTest, AddTaskPutsTheFocusOnTheFirstControlOfThePanel) {
  LoadInFront();
  const struct {
    const char* how;
    std::function<void()> open;
  } rows[] = {
      {"Enter on 添加任务",
       [this] {
         TabTo(Control(ids::kTaskToggle));
         PressKey(VK_RETURN);
       }},
      {"a click on 添加任务", [this] { Click(Control(ids::kTaskToggle)); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    row.open();
    ASSERT_TRUE(Visible(panel_ids::kTaskPanel));
    EXPECT_EQ(::GetFocus(), Control(panel_ids::kClockTimeOption)) << "定时时间 has the focus";
    // The mode chosen stays as it was; the next Tab stays in the panel.
    EXPECT_TRUE(Checked(panel_ids::kDelayOption) || Checked(panel_ids::kClockTimeOption));
    PressKey(VK_TAB);
    EXPECT_TRUE(::IsChild(Control(panel_ids::kTaskPanel), ::GetFocus()));
    Click(Control(panel_ids::kDelayOption));  // the next opening finds the other mode chosen
    Click(Control(ids::kTaskToggle));         // "取消任务" closes the panel
    ASSERT_FALSE(Visible(panel_ids::kTaskPanel));
  }
  EXPECT_TRUE(Checked(panel_ids::kDelayOption));
  EXPECT_FALSE(TaskRunning());
}

TEST_F(UserInputTest, EscapeInThePanelClosesItAsCancelDoesAndLeavesARunningTaskAlone) {
  LoadInFront();
  const int panelControls[] = {panel_ids::kClockTimeOption, panel_ids::kMinutesBox, panel_ids::kArm};
  for (int id : panelControls) {
    SCOPED_TRACE(id);
    Click(Control(ids::kTaskToggle));
    ASSERT_TRUE(Visible(panel_ids::kTaskPanel));
    Click(Control(panel_ids::kDelayOption));
    ::SetFocus(Control(id));
    SetText(panel_ids::kMinutesBox, L"7");
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(Visible(panel_ids::kTaskPanel));
    EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
    EXPECT_EQ(::GetFocus(), Control(ids::kTaskToggle));
    EXPECT_FALSE(TaskRunning());
    // The inputs stay as typed, as after "取消任务".
    EXPECT_EQ(Text(panel_ids::kMinutesBox), L"7");
  }

  // A running task: Escape in the column does nothing to it, nor with the focus nowhere in the panel.
  Click(Control(ids::kTaskToggle));
  Click(Control(panel_ids::kArm));
  ASSERT_TRUE(TaskRunning());
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(TaskRunning());
  EXPECT_EQ(Text(ids::kTaskToggle), L"取消任务");
  EXPECT_TRUE(power_.calls.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(UserInputTest, TrayShowRestoresAMinimisedWindowToTheFront) {
  LoadInFront();
  ::ShowWindow(MainHwnd(), SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(MainHwnd()));
  TrayCommand(tray::MenuCommand::Show);
  EXPECT_FALSE(::IsIconic(MainHwnd()));
  EXPECT_TRUE(::IsWindowVisible(MainHwnd()));
  EXPECT_EQ(::GetForegroundWindow(), MainHwnd());

  ::ShowWindow(MainHwnd(), SW_MINIMIZE);
  ::SendMessageW(MainHwnd(), tray::kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
  EXPECT_FALSE(::IsIconic(MainHwnd()));
  EXPECT_EQ(::GetForegroundWindow(), MainHwnd());
}

}  // namespace
}  // namespace tovrek::testing
