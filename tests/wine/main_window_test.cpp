// The main window under Wine: start-up, the two ways out, one instance, hints, tray menu and clock panel.
#include "main_window_fixture.h"

#include <commctrl.h>

#include "win/skin.h"
#include "wine/real_input.h"

namespace tovrek::testing {
namespace {

// Nothing is written before Load, so the fixture's fresh folder holds no configuration file and
// the values checked here are the program's defaults.
TEST_F(MainWindowTest, FirstStartWithoutFileShowsDefaults) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  EXPECT_TRUE(::IsWindowVisible(main.hwnd()));
  EXPECT_EQ(win::WindowText(main.hwnd()), L"Tovrek2010");
  EXPECT_EQ(win::SkinStyleOf(main.hwnd()), 1);
  EXPECT_TRUE(TrayIconShown());
  // The selected action can be asked for although the task panel has not been opened; it is asked
  // again once the panel is open, so making the controls must not change it.
  EXPECT_EQ(main.Tasks().SelectedAction(), system::TaskAction::ShutDown);
  EXPECT_EQ(app.WarnBeforePowerAction(), 1);
  EXPECT_TRUE(Visible(ids::kClockPanel));
  EXPECT_FALSE(main.Tasks().Visible()) << "the task panel is closed at start";
  EXPECT_EQ(Text(ids::kHint), L"");
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");

  // The task panel, opened, shows the defaults.
  OpenTaskPanel();
  // The panel's controls can be read only from here on, because Control returns nullptr for them
  // until the panel is made.
  EXPECT_EQ(PickedTime(), L"12:00:00");
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"30");
  EXPECT_TRUE(Checked(panel_ids::kClockTimeOption));
  EXPECT_FALSE(Checked(panel_ids::kDelayOption));
  // The clock-time option is the selected one, so the minutes box, which belongs to the delay, is
  // disabled while the day list and the time picker stay enabled.
  EXPECT_FALSE(Enabled(panel_ids::kMinutesBox));
  EXPECT_TRUE(Enabled(panel_ids::kDayList));
  EXPECT_TRUE(Enabled(panel_ids::kTimePicker));
  EXPECT_EQ(Text(panel_ids::kDayList), L"今天");
  EXPECT_EQ(Text(panel_ids::kActionList), L"关闭计算机");
  EXPECT_EQ(main.Tasks().SelectedAction(), system::TaskAction::ShutDown);
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_FALSE(ConfigBytes()) << "loading writes nothing";
}

TEST_F(MainWindowTest, StartHiddenAndTheWarningAreOnOnlyForOne) {
  // The same value under CK_2 and CK_6: 1 turns each on, any other whole number turns it off, and only a text
  // that is no number takes the key's default (CK_2 off, CK_6 on).
  const struct {
    const char* value;
    bool on;
    // Set for the texts that are no number, where the key's default decides. "x" therefore starts
    // visible with the warning on, while "2" starts visible with the warning off.
    bool onByDefault;
  } rows[] = {{"1", true, false},  {" 1 ", true, false}, {"0", false, false}, {"2", false, false},
              {"3", false, false}, {"-1", false, false}, {"x", false, true},  {"", false, true}};
  // Each row replaces the whole file, since WriteConfig truncates it, and Load destroys the
  // previous Application before it makes the next.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    WriteConfig(std::string("[FormSet]\r\nCK_2=") + row.value + "\r\nCK_6=" + row.value + "\r\n");
    app::Application& app = Load();
    const bool hidden = row.on;
    const bool warning = row.on || row.onByDefault;
    EXPECT_EQ(::IsWindowVisible(app.Main().hwnd()) == FALSE, hidden);
    EXPECT_TRUE(TrayIconShown()) << "the tray icon is there either way";
    EXPECT_EQ(app.WarnBeforePowerAction() == 1, warning);
  }
}

TEST_F(MainWindowTest, SavedModeSelectsOptionsAndRunsTheirSwitch) {
  const struct {
    const char* opt1;
    const char* opt2;
    bool option1, option2;
    // dayEnabled stands for the day list and the time picker alike, which are expected to switch
    // together.
    bool minutesEnabled, dayEnabled;
  } rows[] = {
      {"True", "False", true, false, false, true},
      {"False", "True", false, true, true, false},
      {"1", "0", true, false, false, true},
      {"0", "0", false, false, true, true},        // neither: nothing switched, all enabled as placed
      {"true", "TRUE", false, true, true, false},  // both: delay mode ends selected
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.opt1) + "/" + row.opt2);
    WriteConfig(std::string("[TimeStyle]\r\nOpt1=") + row.opt1 + "\r\nOpt2=" + row.opt2 + "\r\n");
    Load();
    // Each Load makes a new Application whose task panel is still closed, so it is opened again
    // for every row. A failed ASSERT inside this helper leaves only the helper, and the checks
    // below would still run.
    OpenTaskPanel();
    EXPECT_EQ(Checked(panel_ids::kClockTimeOption), row.option1);
    EXPECT_EQ(Checked(panel_ids::kDelayOption), row.option2);
    EXPECT_EQ(Enabled(panel_ids::kMinutesBox), row.minutesEnabled);
    EXPECT_EQ(Enabled(panel_ids::kDayList), row.dayEnabled);
    EXPECT_EQ(Enabled(panel_ids::kTimePicker), row.dayEnabled);
  }
}

// Each part of the time falls back by itself: hour 25 is out of range and becomes 12, minute "abc"
// becomes 00, and the valid second 7 is kept, which gives 12:00:07. "maybe" is no truth value, so
// the clock-time option stays selected as it is without a file.
TEST_F(MainWindowTest, StoredValuesThatDoNotConvertFallBackToDefaults) {
  WriteConfig("[ShtuTime]\r\nDtHh=25\r\nDtMm=abc\r\nDtSs=7\r\nTxtMm=\r\n[TimeStyle]\r\nOpt1=maybe\r\n");
  Load();
  OpenTaskPanel();
  EXPECT_EQ(PickedTime(), L"12:00:07");
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"") << "an empty value is not a missing one";
  EXPECT_TRUE(Checked(panel_ids::kClockTimeOption));
}

TEST_F(MainWindowTest, ConfirmedCloseRemovesIconCleansSkinSavesInputsAndEnds) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  OpenTaskPanel();
  // The picker takes a whole SYSTEMTIME and refuses one with an invalid date, so today's date
  // fills the fields this test does not care about.
  SYSTEMTIME time{};
  ::GetLocalTime(&time);
  time.wHour = 7;
  time.wMinute = 5;
  time.wSecond = 0;
  ::SendMessageW(Control(panel_ids::kTimePicker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
  ::SendMessageW(Control(panel_ids::kDailyBox), BM_CLICK, 0, 0);  // "每天" ticked (in the clock-time mode)
  ::SendMessageW(Control(panel_ids::kDelayOption), BM_CLICK, 0, 0);
  // The box has to be ticked before the switch to the delay mode, which disables it. The tick
  // outlives the switch: the saved file below holds Daily=True beside Opt2=True.
  EXPECT_FALSE(Enabled(panel_ids::kDailyBox)) << "\"每天\" belongs to the clock-time mode";
  SetText(panel_ids::kMinutesBox, L"45");
  // The answer must be in place before WM_CLOSE is sent, because SendMessageW returns only after
  // the window has handled the close, question included.
  dialogs_.answers = {IDYES};

  ::SendMessageW(main.hwnd(), WM_CLOSE, 0, 0);

  // Fatal on purpose: the next lines index the first message, which would be out of bounds in an
  // empty list.
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"您是否要退出本软件  ");
  EXPECT_EQ(dialogs_.messages[0].title, L"提示");
  EXPECT_EQ(dialogs_.messages[0].style, 36u);
  // The fixture's endProcess only counts its calls, so the test goes on after the program's end
  // and can look at the icon, the skin and the file.
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(TrayIconShown());
  EXPECT_FALSE(win::SkinAttached(main.hwnd()));
  EXPECT_EQ(ConfigBytes().value_or("<none>"),
            "[ShtuTime]\r\nDtHh=7\r\nDtMm=5\r\nDtSs=0\r\nTxtMm=45\r\n"
            "[TimeStyle]\r\nOpt1=False\r\nOpt2=True\r\nDaily=True\r\nDays=1,2,3,4,5,6,7\r\n");
}

TEST_F(MainWindowTest, RefusedCloseChangesNothing) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  // The same question as in the confirmed close, answered with No: window, icon and skin must all
  // survive, and no file may appear.
  dialogs_.answers = {IDNO};
  ::SendMessageW(main.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(::IsWindow(main.hwnd()));
  EXPECT_TRUE(::IsWindowVisible(main.hwnd()));
  EXPECT_TRUE(TrayIconShown());
  EXPECT_TRUE(win::SkinAttached(main.hwnd()));
  EXPECT_FALSE(ConfigBytes());
}

TEST_F(MainWindowTest, QuitWithoutTaskEndsAtOnceAndSavesNothing) {
  Load();
  // The quit command is the other way out: unlike WM_CLOSE it asks nothing when no task is
  // running, and it leaves the inputs unsaved.
  Command(ids::kQuit);
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(TrayIconShown());
  EXPECT_FALSE(ConfigBytes());
}

TEST_F(MainWindowTest, SecondInstanceSaysSoAndEndsWithoutTouchingAnything) {
  // Set before Load, since the program asks through the anotherInstanceRunning callback while it
  // starts. Start then returns false, which is why Load is told not to expect success.
  anotherInstance_ = true;
  Load(/*expectLoaded=*/false);
  EXPECT_EQ(MainHwnd(), nullptr) << "decided before any window was made";
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"Tovrek2010已启动！");
  EXPECT_EQ(dialogs_.messages[0].title, L"重复启动");
  EXPECT_EQ(dialogs_.messages[0].style, 0u);
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(TrayIconShown());
  EXPECT_FALSE(ConfigBytes());
}

// The real pointer goes down the command column: each button's hint shows in the clock panel as the pointer comes
// over it, and the last one stays when the pointer leaves the column.
TEST_F(MainWindowTest, HintFollowsThePointerAndStaysAfterItLeaves) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  // The hints are driven by real pointer movement, which reaches the buttons only if no other
  // window covers them, so the test stops here if the window cannot be brought forward.
  ASSERT_TRUE(BringToFront(main.hwnd()));
  const struct {
    int id;
    const wchar_t* caption;
    const wchar_t* hint;
  } column[] = {
      {ids::kHide, L"隐藏程序", L"将窗体最小化到系统托盘！"},
      {ids::kTaskToggle, L"添加任务",
       L"添加您的自定义任务,您可以设置关机、重启、注销、打开程序、打开网页、设置提醒等功能！"},
      {ids::kLock, L"屏幕锁定", L"当离开的时候,可以设置此项锁定您的屏幕！"},
      {ids::kTimeSync, L"网络校时", L"可以轻松的把您的计算机时间校对成国际标准时间！"},
      {ids::kSettings, L"软件设置", L"本软件的常用配置：是否开机自启动等！"},
      {ids::kAbout, L"关于软件", L"关于本软件！"},
      {ids::kQuit, L"退出软件", L"退出本软件！"},
  };
  // Lies above the top edge of any button on the primary screen, so the first one passes; after
  // that each button must start strictly lower than the one before.
  int previousTop = -1;
  for (const auto& button : column) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(button.caption)));
    const HWND control = Control(button.id);
    ASSERT_TRUE(control);
    EXPECT_EQ(win::WindowText(control), button.caption);
    RECT frame{};
    ::GetWindowRect(control, &frame);
    EXPECT_GT(frame.top, previousTop) << "the column is read from the top";
    previousTop = frame.top;
    MovePointerTo(CentreOf(control));
    // The result of the wait is dropped because the check after it compares the same text and, on
    // a timeout, prints the hint that was really shown.
    PumpUntil([&] { return Text(ids::kHint) == button.hint; }, 2000);
    EXPECT_EQ(Text(ids::kHint), button.hint);
  }
  // Off the buttons, over the clock and the bare window, the last hint stays.
  MovePointerTo(CentreOf(Control(ids::kClockPanel)));
  MovePointerTo(ScreenPoint(main.hwnd(), {5, 5}));
  // A hint that must not change gives no condition to wait for, so the messages caused by the two
  // moves are let through before the text is read.
  PumpUntilQuiet();
  EXPECT_EQ(Text(ids::kHint), L"退出本软件！");
}

TEST_F(MainWindowTest, HideAndShowFromCommandColumnAndMenu) {
  app::Application& app = Load();
  app::MainWindow& main = app.Main();
  Command(ids::kHide);
  EXPECT_FALSE(::IsWindowVisible(main.hwnd()));
  EXPECT_TRUE(TrayIconShown());
  // The tray callback message goes to the main window itself, so the menu has to work while that
  // window is hidden.
  TrayCommand(tray::MenuCommand::Show);
  EXPECT_TRUE(::IsWindowVisible(main.hwnd()));
  TrayCommand(tray::MenuCommand::Hide);
  EXPECT_FALSE(::IsWindowVisible(main.hwnd()));
  // The tray's double click shows it again.
  ::SendMessageW(main.hwnd(), tray::kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(::IsWindowVisible(main.hwnd()));
}

TEST_F(MainWindowTest, MenuHoldsTheItemsInOrder) {
  app::Application& app = Load();
  ExpectTrayMenuItems(app.Tray()->Menu());
  TrayCommand(tray::MenuCommand::Website);
  ASSERT_EQ(launcher_.addresses.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: any other address gives npos.
  EXPECT_EQ(launcher_.addresses[0].rfind(L"http", 0), 0u);
}

TEST_F(MainWindowTest, ClockTickFillsDigitsDateWeekdayRunningTimeAndColour) {
  Load();
  OpenTaskPanel();  // for its date and time line
  clock_.now = {2011, 1, 2, 9, 5, 7};
  // Milliseconds since the computer started: 3,661 s is 3,600 + 60 + 1, shown below as 1 hour, 1
  // minute and 1 second.
  clock_.monotonic = 3'661'000;
  Tick(MainHwnd(), ids::kClockTimer);
  // Each digit has a control of its own, with ids counting up from kDigit. Hour 9 fills two of
  // them, as "0" and "9".
  const wchar_t* digits[] = {L"0", L"9", L"0", L"5", L"0", L"7"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(ids::kDigit + i), digits[i]) << i;
  // The three date controls hold month, day and year in that order, the first two padded to two
  // digits, unlike the task panel's line below.
  EXPECT_EQ(Text(ids::kDate + 0), L"01");
  EXPECT_EQ(Text(ids::kDate + 1), L"02");
  EXPECT_EQ(Text(ids::kDate + 2), L"2011");
  EXPECT_EQ(Text(ids::kWeekday), L"星期日");
  EXPECT_EQ(Text(ids::kRunningTime), L" 您的计算机已经运行1小时1分钟1秒钟");
  EXPECT_EQ(Text(panel_ids::kNowLabel), L"2011/1/2 09:05:07") << "the Chinese short date and time";
  // A single reading could meet the bound by luck if the colour differs from tick to tick, so it
  // is checked after each of twenty. Every channel stays below 255, so the label is never white.
  for (int i = 0; i < 20; ++i) {
    Tick(MainHwnd(), ids::kClockTimer);
    const COLORREF colour = win::LabelColour(Control(ids::kWebsiteLabel));
    EXPECT_LT(GetRValue(colour), 255);
    EXPECT_LT(GetGValue(colour), 255);
    EXPECT_LT(GetBValue(colour), 255);
  }
}

// Nothing is sent to the window here: the clock's own one-second timer runs, through its timer procedure, and
// the panel follows the clock second by second, over midnight into a new day.
TEST_F(MainWindowTest, TheClocksOwnTimerShowsEachNewSecondOnThePanel) {
  Load();
  ASSERT_TRUE(::IsWindowVisible(MainHwnd()));
  // Joins the six digit controls into one text, so that 23:59:58 reads "235958" and can be
  // compared at once.
  auto digits = [this] {
    std::wstring shown;
    for (int i = 0; i < 6; ++i) shown += Text(ids::kDigit + i);
    return shown;
  };
  // The last row crosses midnight: day and weekday move on, while the running time does not wrap
  // and counts on to 24 hours.
  const struct {
    const wchar_t* digits;
    const wchar_t* month;
    const wchar_t* day;
    const wchar_t* weekday;
    const wchar_t* runningTime;
  } rows[] = {
      {L"235958", L"01", L"02", L"星期日", L" 您的计算机已经运行23小时59分钟58秒钟"},
      {L"235959", L"01", L"02", L"星期日", L" 您的计算机已经运行23小时59分钟59秒钟"},
      {L"000000", L"01", L"03", L"星期一", L" 您的计算机已经运行24小时0分钟0秒钟"},
  };
  // Set after the start, so that only a tick of the timer can show it.
  clock_.now = {2011, 1, 2, 23, 59, 58};
  // 86,398 s is 23 h 59 min 58 s, so the running time reaches 24 hours on the same step as the
  // clock reaches midnight.
  clock_.monotonic = 86'398'000;
  bool first = true;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.digits);
    // The fake clock moves only here, so a row's expected texts stay right however many real ticks
    // arrive while waiting. The first row shows the time set above and needs no step.
    if (!first) clock_.Advance(1000);
    first = false;
    const bool shown =
        PumpUntil([&] { return digits() == row.digits && Text(ids::kRunningTime) == row.runningTime; }, 5000);
    // Not fatal, so that after a timeout the checks below still report what the panel showed.
    EXPECT_TRUE(shown) << "the timer ticked within 5 s";
    EXPECT_EQ(digits(), row.digits);
    EXPECT_EQ(Text(ids::kDate + 0), row.month);
    EXPECT_EQ(Text(ids::kDate + 1), row.day);
    EXPECT_EQ(Text(ids::kDate + 2), L"2011");
    EXPECT_EQ(Text(ids::kWeekday), row.weekday);
    EXPECT_EQ(Text(ids::kRunningTime), row.runningTime);
  }
}

}  // namespace
}  // namespace tovrek::testing
