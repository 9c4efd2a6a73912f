// The warning window WarningWindow and the reminder window ReminderWindow, as real windows.
#include "wine/scheduler_windows_fixture.h"

namespace tovrek {
namespace {

using namespace scheduler_window_tests;

// ---------------------------------------------------------------------------------------------------------
// WarningWindow and ReminderWindow

class WarningWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::PumpPending(); }
  int cancels = 0;
  WarningWindow shut{nullptr, nullptr, [this] { ++cancels; }};
  ReminderWindow tx{nullptr, nullptr};
};

TEST_F(WarningWindowTest, WarningNamesThePowerActionAndStartsItsCount) {
  const wchar_t* const actions[] = {L"关闭计算机", L"重启计算机", L"注销计算机"};
  for (const wchar_t* action : actions) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(&action - &actions[0]));
    shut.Show(action);
    ASSERT_TRUE(shut.IsOpen());
    const HWND window = shut.hwnd();
    EXPECT_EQ(std::wstring(L"您的计算机将在30秒后") + action, Text(window, WarningWindow::kTextLabel));
    EXPECT_EQ(L"", Text(window, WarningWindow::kCountdownLabel));
    EXPECT_EQ(L"任务提醒", win::WindowText(window));
    EXPECT_EQ(L"取消任务", Text(window, WarningWindow::kCancelTaskButton));
    EXPECT_EQ(L"关闭", Text(window, WarningWindow::kCloseButton));
    EXPECT_EQ(10, shut.CloseSecondsLeft());
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(static_cast<int>(win::SkinStyle::Other), win::SkinStyleOf(window));
    EXPECT_EQ(win::kBlue, win::LabelColour(::GetDlgItem(window, WarningWindow::kTextLabel)));
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(shut.IsOpen());
    EXPECT_FALSE(::IsWindow(window));
  }
  EXPECT_EQ(0, cancels);
}

TEST_F(WarningWindowTest, BothWindowsAreCentredTopmostToolWindowsOfTheirSize) {
  struct Row {
    SelfClosingWindow* window;
    int widthTwips, heightTwips;
  };
  shut.Show(L"关闭计算机");
  tx.Show(L"开会");
  const Row rows[] = {{&shut, 4335, 1560}, {&tx, 5565, 1650}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.widthTwips);
    const HWND window = row.window->hwnd();
    ASSERT_NE(nullptr, window);
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);  // no taskbar button
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    // The close box and nothing else, no owner, the size in twips, centred.
    testing::ExpectFixedCentredWindow(window, row.widthTwips, row.heightTwips);
  }
}

TEST_F(WarningWindowTest, BothWindowsCountNineToZeroAndCloseAtTheEleventhTick) {
  shut.Show(L"重启计算机");
  tx.Show(L"");
  SelfClosingWindow* const windows[] = {&shut, &tx};
  for (SelfClosingWindow* w : windows) {
    SCOPED_TRACE(w == &shut ? "warning" : "reminder");
    const HWND window = w->hwnd();
    ASSERT_NE(nullptr, window);
    for (int tick = 1; tick <= 10; ++tick) {
      SCOPED_TRACE(tick);
      Tick(window, SelfClosingWindow::kCloseTimer);
      ASSERT_TRUE(w->IsOpen());
      EXPECT_EQ(10 - tick, w->CloseSecondsLeft());
      EXPECT_EQ(kSelfClosePrefix + std::to_wstring(10 - tick), Text(window, SelfClosingWindow::kCountdownLabel));
    }
    Tick(window, SelfClosingWindow::kCloseTimer);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(::IsWindow(window));
  }
  EXPECT_EQ(0, cancels);  // closing by itself leaves the task alone
}

TEST_F(WarningWindowTest, TheLoadArmsTimer1) {
  shut.Show(L"关闭计算机");
  // KillTimer succeeds only for a timer that is running.
  EXPECT_TRUE(::KillTimer(shut.hwnd(), SelfClosingWindow::kCloseTimer));
  EXPECT_FALSE(::KillTimer(shut.hwnd(), SelfClosingWindow::kCloseTimer));
  tx.Show(L"提醒");
  EXPECT_TRUE(::KillTimer(tx.hwnd(), SelfClosingWindow::kCloseTimer));
}

TEST_F(WarningWindowTest, ShowingAnOpenWindowAgainKeepsItsTextAndCount) {
  shut.Show(L"关闭计算机");
  tx.Show(L"第一条");
  for (int i = 0; i < 3; ++i) {
    Tick(shut.hwnd(), SelfClosingWindow::kCloseTimer);
    Tick(tx.hwnd(), SelfClosingWindow::kCloseTimer);
  }
  const HWND shutWindow = shut.hwnd();
  const HWND txWindow = tx.hwnd();
  ::ShowWindow(shutWindow, SW_HIDE);
  shut.Show(L"注销计算机");
  tx.Show(L"第二条");
  EXPECT_EQ(shutWindow, shut.hwnd());
  EXPECT_EQ(txWindow, tx.hwnd());
  EXPECT_TRUE(::IsWindowVisible(shutWindow));
  EXPECT_EQ(7, shut.CloseSecondsLeft());
  EXPECT_EQ(7, tx.CloseSecondsLeft());
  EXPECT_EQ(L"您的计算机将在30秒后关闭计算机", Text(shutWindow, WarningWindow::kTextLabel));
  EXPECT_EQ(L"第一条", Text(txWindow, ReminderWindow::kTextLabel));
  EXPECT_EQ(std::wstring(kSelfClosePrefix) + L"7", Text(shutWindow, WarningWindow::kCountdownLabel));

  // After closing, the next showing starts afresh.
  ::SendMessageW(shutWindow, WM_CLOSE, 0, 0);
  ::SendMessageW(txWindow, WM_CLOSE, 0, 0);
  shut.Show(L"注销计算机");
  tx.Show(L"第二条");
  EXPECT_EQ(10, shut.CloseSecondsLeft());
  EXPECT_EQ(10, tx.CloseSecondsLeft());
  EXPECT_EQ(L"您的计算机将在30秒后注销计算机", Text(shut.hwnd(), WarningWindow::kTextLabel));
  EXPECT_EQ(L"第二条", Text(tx.hwnd(), ReminderWindow::kTextLabel));
  EXPECT_EQ(L"", Text(shut.hwnd(), WarningWindow::kCountdownLabel));
}

TEST_F(WarningWindowTest, EnterPressesCancelTaskInTheWarning) {
  shut.Show(L"关闭计算机");
  const HWND window = shut.hwnd();
  EXPECT_EQ(MAKELRESULT(WarningWindow::kCancelTaskButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0));
  EXPECT_TRUE(::GetWindowLongPtrW(::GetDlgItem(window, WarningWindow::kCancelTaskButton), GWL_STYLE) &
              BS_DEFPUSHBUTTON);
  EXPECT_TRUE(PressEnter(window));
  EXPECT_EQ(1, cancels);
  EXPECT_FALSE(shut.IsOpen());
}

TEST_F(WarningWindowTest, EnterWithTheFocusOnTheWindowItselfUsesTheDefaultButton) {
  shut.Show(L"关闭计算机");
  const HWND window = shut.hwnd();
  ::SetFocus(window);
  ASSERT_EQ(window, ::GetFocus());
  MSG message{window, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(::IsDialogMessageW(window, &message));
  EXPECT_EQ(1, cancels);
  EXPECT_FALSE(shut.IsOpen());
}

TEST_F(WarningWindowTest, EnterOnTheFocusedCloseButtonPressesThatButton) {
  shut.Show(L"关闭计算机");
  const HWND window = shut.hwnd();
  ::SetFocus(::GetDlgItem(window, WarningWindow::kCloseButton));
  EXPECT_EQ(MAKELRESULT(WarningWindow::kCloseButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0));
  EXPECT_TRUE(PressEnter(window));
  EXPECT_EQ(0, cancels);
  EXPECT_FALSE(shut.IsOpen());
}

TEST_F(WarningWindowTest, CloseAndTheCloseBoxLeaveTheTaskAlone) {
  // A row per way out: the "关闭" button clicked, the close box.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    shut.Show(L"重启计算机");
    const HWND window = shut.hwnd();
    if (way == 0) {
      ::SendMessageW(::GetDlgItem(window, WarningWindow::kCloseButton), BM_CLICK, 0, 0);
    } else {
      ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    EXPECT_FALSE(shut.IsOpen());
    EXPECT_FALSE(::IsWindow(window));
  }
  EXPECT_EQ(0, cancels);
}

TEST_F(WarningWindowTest, EscapeClosesEitherWindowAsItsCloseBoxDoes) {
  // The warning closes and its task goes on; the reminder closes.
  shut.Show(L"关闭计算机");
  ASSERT_TRUE(testing::BringToFront(shut.hwnd()));
  testing::PressKey(VK_ESCAPE);
  EXPECT_FALSE(shut.IsOpen());
  EXPECT_EQ(0, cancels);

  tx.Show(L"下午三点开会");
  ASSERT_TRUE(testing::BringToFront(tx.hwnd()));
  testing::PressKey(VK_ESCAPE);
  EXPECT_FALSE(tx.IsOpen());
}

TEST_F(WarningWindowTest, CancelTaskButtonCancelsEveryTimeItIsPressed) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    shut.Show(L"关闭计算机");
    ::SendMessageW(::GetDlgItem(shut.hwnd(), WarningWindow::kCancelTaskButton), BM_CLICK, 0, 0);
    EXPECT_EQ(round, cancels);
    EXPECT_FALSE(shut.IsOpen());
  }
}

TEST_F(WarningWindowTest, ReminderShowsItsTextWrappedInItsOwnFontAndEnterCloses) {
  const std::wstring texts[] = {L"", L"下午三点开会", std::wstring(120, L'长')};
  for (const std::wstring& text : texts) {
    SCOPED_TRACE(text.size());
    tx.Show(text);
    const HWND window = tx.hwnd();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(text, Text(window, ReminderWindow::kTextLabel));
    EXPECT_EQ(L"消息提醒", win::WindowText(window));
    EXPECT_EQ(L"关闭", Text(window, ReminderWindow::kCloseButton));
    EXPECT_EQ(MAKELRESULT(ReminderWindow::kCloseButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0));

    LOGFONTW font{};
    const auto handle =
        reinterpret_cast<HFONT>(::SendMessageW(::GetDlgItem(window, ReminderWindow::kTextLabel), WM_GETFONT, 0, 0));
    ASSERT_NE(nullptr, handle);
    ::GetObjectW(handle, sizeof font, &font);
    EXPECT_STREQ(L"宋体", font.lfFaceName);
    EXPECT_EQ(-std::lround(10.5 * win::DpiOf(window) / 72.0), font.lfHeight);

    EXPECT_TRUE(PressEnter(window));
    EXPECT_FALSE(tx.IsOpen());
  }
  EXPECT_EQ(0, cancels);
}

TEST(WarningWindowPicture, TheBackgroundPictureShowsBehindTheControls) {
  const win::UniqueBitmap red = RedPicture();
  WarningWindow shut(red.get(), nullptr, [] {});
  shut.Show(L"关闭计算机");
  ASSERT_TRUE(shut.IsOpen());
  EXPECT_EQ(RGB(255, 0, 0), testing::PrintedPixel(shut.hwnd(), 2, 2));

  WarningWindow plain(nullptr, nullptr, [] {});
  plain.Show(L"关闭计算机");
  // Without a picture the window is filled with a plain colour; the same pixel is not red.
  EXPECT_NE(RGB(255, 0, 0), testing::PrintedPixel(plain.hwnd(), 2, 2));
}

}  // namespace
}  // namespace tovrek
