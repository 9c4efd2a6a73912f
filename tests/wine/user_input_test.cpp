// The main window driven with real mouse clicks and keystrokes (SendInput), which reach the controls in the
// order a user's input does.
#include "main_window_fixture.h"

#include <commctrl.h>

#include "real_input.h"

namespace tovrek::testing {
namespace {

class UserInputTest : public MainWindowTest {
 protected:
  app::Application& LoadInFront() {
    app::Application& app = Load();
    BringToFront(MainHwnd());
    return app;
  }
  // Opens the action list with a click and clicks entry `index` in it.
  void MousePick(int listId, int index) {
    HWND list = Control(listId);
    Click(list);
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }, 2000))
        << "the list opened";
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(list, &info));
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    ClickAt(info.hwndList, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    PumpUntil([&] { return ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == FALSE; }, 2000);
    PumpPending();
  }
};

TEST_F(UserInputTest, AMousePickInTheActionListChoosesOnceAfterTheListHasClosed) {
  LoadInFront();
  Click(Control(ids::kTaskToggle));
  ASSERT_TRUE(Visible(ids::kTaskPanel));

  promptAnswers_ = {std::wstring(L"该喝水了"), std::wstring(L"second prompt")};
  MousePick(ids::kActionList, 5);
  EXPECT_EQ(Text(ids::kActionList), L"消息提醒");
  ASSERT_EQ(promptCaptions_.size(), 1u) << "one prompt for one pick";
  EXPECT_FALSE(promptWhileListDropped_[0]) << "the prompt opens after the list has closed";
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"该喝水了");

  dialogs_.fileNames = {L"C:\\tools\\a.exe", L"C:\\tools\\b.exe"};
  MousePick(ids::kActionList, 3);
  EXPECT_EQ(dialogs_.filters.size(), 1u) << "one file dialog for one pick";
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"C:\\tools\\a.exe");
}

TEST_F(UserInputTest, AfterArmingTheFocusLeavesTheHiddenPanelAndArmingAgainDoesNothing) {
  LoadInFront();
  Click(Control(ids::kTaskToggle));
  Click(Control(ids::kOption2));
  ASSERT_TRUE(Checked(ids::kOption2));
  SetText(ids::kMinutesBox, L"2");
  Click(Control(ids::kArm));
  ASSERT_TRUE(TaskRunning());
  EXPECT_FALSE(Visible(ids::kTaskPanel));
  EXPECT_EQ(::GetFocus(), Control(ids::kTaskToggle)) << "the focus is on the button that now says 取消任务";
  for (int second = 0; second < 10; ++second) Second(kTimer1);
  EXPECT_EQ(Text(ids::kTimeLeft), L"距离您设定的任务还有0小时1分钟50秒");

  // "执行" pressed again (it cannot be seen, but a message can still reach it) leaves the countdown alone.
  Command(ids::kArm);
  Second(kTimer1);
  EXPECT_EQ(Text(ids::kTimeLeft), L"距离您设定的任务还有0小时1分钟49秒");

  // Space presses the focused "取消任务", never the hidden "执行".
  PressKey(VK_SPACE);
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  EXPECT_FALSE(Visible(ids::kTaskPanel));
  EXPECT_TRUE(power_.calls.empty());
}

TEST_F(UserInputTest, EnterPressesTheFocusedButtonElseExecuteWhileThePanelShows) {
  LoadInFront();
  // Tab from "隐藏程序" to "添加任务", and Enter presses it.
  ::SetFocus(Control(ids::kHide));
  PressKey(VK_TAB);
  ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), ids::kTaskToggle);
  PressKey(VK_RETURN);
  EXPECT_TRUE(Visible(ids::kTaskPanel));
  EXPECT_FALSE(TaskRunning());
  EXPECT_TRUE(::IsWindowVisible(MainHwnd()));

  // In the minutes box Enter presses the default button "执行".
  Click(Control(ids::kOption2));
  Click(Control(ids::kMinutesBox));
  ASSERT_EQ(::GetFocus(), Control(ids::kMinutesBox));
  PressKey(VK_BACK);
  PressKey(VK_BACK);
  TypeText(L"1x5");
  EXPECT_EQ(Text(ids::kMinutesBox), L"15") << "digits only";
  PressKey(VK_RETURN);
  EXPECT_TRUE(TaskRunning());
  EXPECT_EQ(app_->Task().Task().count, 15 * 60);
}

TEST_F(UserInputTest, EnterWithNoButtonFocusedAndThePanelHiddenPressesNothing) {
  LoadInFront();
  ::SetFocus(MainHwnd());
  PressKey(VK_RETURN);
  EXPECT_FALSE(TaskRunning());
  EXPECT_FALSE(Visible(ids::kTaskPanel));
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(::IsWindowVisible(MainHwnd()));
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
