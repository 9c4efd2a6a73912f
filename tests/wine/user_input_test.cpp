// The main window driven with real mouse clicks and keystrokes (SendInput), which reach the controls in the
// order a user's input does.
#include "user_input_fixture.h"

namespace tovrek::testing {
namespace {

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

}  // namespace
}  // namespace tovrek::testing
