// The main window driven with real mouse clicks and keystrokes (SendInput), which reach the controls in the
// order a user's input does.
#include "main_window_fixture.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "real_input.h"
#include "scheduler/days_dialog_win.h"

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
  // Presses Tab until `control` has the focus (a full round at most).
  void TabTo(HWND control) {
    for (int step = 0; step < 20 && ::GetFocus() != control; ++step) PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), control) << "Tab reaches control " << ::GetDlgCtrlID(control);
  }
};

TEST_F(UserInputTest, AMousePickInTheActionListChoosesOnceAfterTheListHasClosed) {
  LoadInFront();
  Click(Control(ids::kTaskToggle));
  ASSERT_TRUE(Visible(panel_ids::kTaskPanel));

  promptAnswers_ = {std::wstring(L"该喝水了"), std::wstring(L"second prompt")};
  MousePick(panel_ids::kActionList, 5);
  EXPECT_EQ(Text(panel_ids::kActionList), L"消息提醒");
  ASSERT_EQ(promptCaptions_.size(), 1u) << "one prompt for one pick";
  EXPECT_FALSE(promptWhileListDropped_[0]) << "the prompt opens after the list has closed";
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"该喝水了");

  dialogs_.pickedFiles = {std::wstring(L"C:\\tools\\a.exe"), std::wstring(L"C:\\tools\\b.exe")};
  MousePick(panel_ids::kActionList, 3);
  EXPECT_EQ(dialogs_.filters.size(), 1u) << "one file dialog for one pick";
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"C:\\tools\\a.exe");
}

TEST_F(UserInputTest, AKeyboardUserArmsAOneMinuteReminderMeetingOnlyTheDialogAskedFor) {
  LoadInFront();
  promptAnswers_ = {std::wstring(L"该休息了")};
  TabTo(Control(ids::kTaskToggle));
  PressKey(VK_RETURN);
  ASSERT_TRUE(Visible(panel_ids::kTaskPanel));

  TabTo(Control(panel_ids::kClockTimeOption));
  PressKey(VK_DOWN);
  ASSERT_TRUE(Checked(panel_ids::kDelayOption));
  TabTo(Control(panel_ids::kMinutesBox));
  TypeText(L"1");

  // Arrowing from the first entry to the last opens nothing on the way.
  const HWND list = Control(panel_ids::kActionList);
  TabTo(list);
  for (int entry = 1; entry <= 5; ++entry) {
    PressKey(VK_DOWN);
    EXPECT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), entry);
  }
  EXPECT_EQ(Text(panel_ids::kActionList), L"消息提醒");
  EXPECT_TRUE(promptCaptions_.empty()) << "no prompt while browsing";
  EXPECT_TRUE(dialogs_.filters.empty()) << "no file dialog while browsing";

  // Enter settles on the entry: its prompt opens once, and nothing is armed yet.
  PressKey(VK_RETURN);
  ASSERT_EQ(promptCaptions_, (std::vector<std::wstring>{L"请输入您要提醒的消息"}));
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(::GetFocus(), list);

  // Enter again presses "执行".
  PressKey(VK_RETURN);
  ASSERT_TRUE(TaskRunning());
  EXPECT_EQ(app_->Task().Task().count, 60);
  EXPECT_EQ(app_->Task().Task().argument, "该休息了");
  EXPECT_EQ(promptCaptions_.size(), 1u);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(UserInputTest, LeavingTheListSettlesOnTheBrowsedEntryAndArrowingBackOpensNothing) {
  LoadInFront();
  promptAnswers_ = {std::wstring(L"www.example.com")};
  TabTo(Control(ids::kTaskToggle));
  PressKey(VK_RETURN);
  const HWND list = Control(panel_ids::kActionList);
  TabTo(list);
  // Down and back up again: the chosen entry, nothing to ask.
  PressKey(VK_DOWN);
  PressKey(VK_UP);
  PressKey(VK_TAB);
  EXPECT_TRUE(promptCaptions_.empty());
  EXPECT_TRUE(dialogs_.filters.empty());

  TabTo(list);
  for (int entry = 1; entry <= 4; ++entry) PressKey(VK_DOWN);
  PressKey(VK_TAB);  // on to "执行"
  EXPECT_EQ(promptCaptions_, (std::vector<std::wstring>{L"请输入您要打开的网址"}));
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"www.example.com");
  EXPECT_FALSE(TaskRunning());
}

TEST_F(UserInputTest, TheFocusComesBackAfterThePromptAndAfterTheTray) {
  realPrompt_ = true;
  LoadInFront();
  TabTo(Control(ids::kTaskToggle));
  PressKey(VK_RETURN);
  const HWND list = Control(panel_ids::kActionList);
  TabTo(list);
  for (int entry = 1; entry <= 4; ++entry) PressKey(VK_DOWN);
  {
    WindowOpenDriver prompt(
        [](HWND) {
          TypeText(L"www.example.com");
          PressKey(VK_RETURN);
        },
        scheduler::InputPrompt::kClassName);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([] { return !::FindWindowW(scheduler::InputPrompt::kClassName, nullptr); }));
    EXPECT_EQ(prompt.opened, 1);
  }
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"www.example.com");
  EXPECT_EQ(::GetFocus(), list) << "back on the list after the prompt";

  // Escape closes the prompt as its close box does: the earlier text stays.
  PressKey(VK_DOWN);
  {
    WindowOpenDriver prompt(
        [](HWND) {
          TypeText(L"不要");
          PressKey(VK_ESCAPE);
        },
        scheduler::InputPrompt::kClassName);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([] { return !::FindWindowW(scheduler::InputPrompt::kClassName, nullptr); }));
    EXPECT_EQ(prompt.opened, 1);
  }
  EXPECT_EQ(Main().Tasks().TaskArgument(), L"www.example.com");
  EXPECT_EQ(::GetFocus(), list) << "back on the list after Escape";

  TrayCommand(tray::MenuCommand::Hide);
  ASSERT_FALSE(::IsWindowVisible(MainHwnd()));
  TrayCommand(tray::MenuCommand::Show);
  ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == MainHwnd(); }));
  EXPECT_EQ(::GetFocus(), list) << "back on the list when shown from the tray";
}

TEST_F(UserInputTest, ADailyTaskSetWithTheMouseIsKeptForTheNextStart) {
  LoadInFront();  // 10:00:00; the picker holds 12:00:00
  Click(Control(ids::kTaskToggle));
  Click(Control(panel_ids::kDailyBox));
  ASSERT_TRUE(Checked(panel_ids::kDailyBox));
  Click(Control(panel_ids::kArm));
  ASSERT_TRUE(TaskRunning());
  EXPECT_TRUE(app_->Task().Task().daily);
  EXPECT_NE(ConfigBytes().value_or("").find("Due=2011-01-03T12:00:00Z\r\nMode=Clock\r\nDaily=1\r\nTime=12:00:00\r\n"),
            std::string::npos);

  clock_.Advance(60'000);
  Load();  // the program started again
  ASSERT_TRUE(TaskRunning());
  EXPECT_TRUE(app_->Task().Task().daily);
  EXPECT_EQ(app_->Task().Task().count, 2 * 3600 - 60);
}

TEST_F(UserInputTest, TheDaysOfARepeatingTaskChosenWithMouseAndKeysAreKeptForTheNextStart) {
  LoadInFront();  // Monday 10:00:00; the picker holds 12:00:00
  Click(Control(ids::kTaskToggle));
  EXPECT_FALSE(Enabled(panel_ids::kDaysList)) << "days only for a repeating task";
  Click(Control(panel_ids::kDailyBox));
  ASSERT_TRUE(Enabled(panel_ids::kDaysList));
  MousePick(panel_ids::kDaysList, 1);
  EXPECT_EQ(Text(panel_ids::kDaysList), L"工作日");

  // "…" from the keyboard; in the dialog the days are changed with Tab and Space, and Enter takes them.
  TabTo(Control(panel_ids::kDaysButton));
  {
    WindowOpenDriver days([](HWND) {
      // 周一 to 周五 ticked, the focus on 周一: leave 周三 and add 周六.
      for (const bool toggle : {true, true, false, true, true, true}) {
        if (toggle) PressKey(VK_SPACE);
        PressKey(VK_TAB);
      }
      PressKey(VK_RETURN);
    });
    PressKey(VK_SPACE);
    ASSERT_TRUE(PumpUntil([] { return !::FindWindowW(L"#32770", scheduler::DaysDialog::kCaption); }));
    EXPECT_EQ(days.opened, 1);
  }
  EXPECT_EQ(Text(panel_ids::kDaysList), L"周三六");
  EXPECT_EQ(::GetFocus(), Control(panel_ids::kDaysList));
  Click(Control(panel_ids::kArm));
  ASSERT_TRUE(TaskRunning());
  EXPECT_EQ(app_->Task().Task().days, scheduler::DayBit(3) | scheduler::DayBit(6));
  EXPECT_EQ(app_->Task().Task().count, 2 * 86400 + 2 * 3600) << "Wednesday 12:00:00";
  EXPECT_NE(ConfigBytes().value_or("").find("Time=12:00:00\r\nDays=3,6\r\n"), std::string::npos);

  clock_.Advance(60'000);
  Load();  // the program started again
  ASSERT_TRUE(TaskRunning());
  EXPECT_EQ(app_->Task().Task().days, scheduler::DayBit(3) | scheduler::DayBit(6));
  EXPECT_EQ(app_->Task().Task().count, 2 * 86400 + 2 * 3600 - 60);
}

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
