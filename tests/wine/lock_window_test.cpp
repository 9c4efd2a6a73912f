// The lock window LockWindow as it opens, locks and unlocks: real windows driven by real keys and clicks.
#include "wine/lock_window_fixture.h"

namespace tovrek {
namespace {

using namespace lock_tests;

// ---------------------------------------------------------------------------------------------------------
// The window as it opens

TEST_F(LockWindowTest, OpensAsABorderlessTopmostWindowOverTheWholeScreen) {
  window_->Open();
  const HWND window = window_->hwnd();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(L"屏幕锁定", win::WindowText(window));
  EXPECT_TRUE(::IsWindowVisible(window));
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_SYSMENU));
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);  // no taskbar button
  EXPECT_EQ(nullptr, ::GetWindow(window, GW_OWNER));
  EXPECT_EQ(static_cast<int>(win::SkinStyle::Other), win::SkinStyleOf(window));

  RECT frame{};
  ::GetWindowRect(window, &frame);
  EXPECT_EQ(::GetSystemMetrics(SM_XVIRTUALSCREEN), frame.left);
  EXPECT_EQ(::GetSystemMetrics(SM_YVIRTUALSCREEN), frame.top);
  EXPECT_EQ(::GetSystemMetrics(SM_CXVIRTUALSCREEN), frame.right - frame.left);
  EXPECT_EQ(::GetSystemMetrics(SM_CYVIRTUALSCREEN), frame.bottom - frame.top);

  // Opaque layered window when no transparency is stored.
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
  EXPECT_EQ(255, alpha);
  EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA), flags);
  EXPECT_TRUE(window_->HoldsTaskManager());
  EXPECT_TRUE(TimerRunning(window, LockWindow::kTopmostTimer, 50));
  EXPECT_FALSE(TimerRunning(window, LockWindow::kPanelHideTimer, 15000));
  EXPECT_FALSE(window_->IsLocked());
  EXPECT_EQ(0, hides_);
}

TEST_F(LockWindowTest, ThePanelHoldsItsControlsWithTheirTextsPlacesAndFonts) {
  window_->Open();
  const HWND panel = Control(LockWindow::kPasswordPanel);
  ASSERT_NE(nullptr, panel);
  const UINT dpi = win::DpiOf(window_->hwnd());
  struct Row {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    win::Place place;
    bool bold;
  };
  const Row rows[] = {
      {LockWindow::kPanelCaption, L"TovrekLabel", L"锁屏设置:", {0, 0, 1215, 255}, true},
      {LockWindow::kPromptLabel, L"TovrekLabel", L"请先设置您的密码:", {0, 480, 2055, 255}, false},
      {LockWindow::kPasswordBox, L"Edit", L"", {0, 720, 1455, 330}, false},
      {LockWindow::kLockButton, L"Button", L"锁屏", {1560, 720, 855, 350}, false},
      {LockWindow::kQuitButton, L"Button", L"退出", {2520, 720, 855, 350}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const HWND control = Control(row.id);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(panel, ::GetParent(control));
    EXPECT_EQ(0, lstrcmpiW(row.className, ClassName(control).c_str()));
    EXPECT_EQ(row.text, win::WindowText(control));
    EXPECT_TRUE(::IsWindowVisible(control));
    EXPECT_TRUE(::IsWindowEnabled(control));
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
    const RECT expected = testing::PixelRect(row.place, dpi);
    EXPECT_EQ(expected.left, r.left);
    EXPECT_EQ(expected.top, r.top);
    EXPECT_EQ(expected.right, r.right);
    EXPECT_EQ(expected.bottom, r.bottom);
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(L"宋体", font.lfFaceName);
    EXPECT_EQ(-std::lround(10.5 * dpi / 72.0), font.lfHeight);
    EXPECT_EQ(row.bold ? FW_BOLD : FW_NORMAL, font.lfWeight);
  }
  EXPECT_EQ(win::kRed, win::LabelColour(Control(LockWindow::kPanelCaption)));
  EXPECT_EQ(win::kRed, win::LabelColour(Control(LockWindow::kPromptLabel)));
  // The password shows as stars; Enter presses "锁屏".
  const HWND text1 = Control(LockWindow::kPasswordBox);
  EXPECT_TRUE(::GetWindowLongPtrW(text1, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(L'*', ::SendMessageW(text1, EM_GETPASSWORDCHAR, 0, 0));
  EXPECT_TRUE(::GetWindowLongPtrW(Control(LockWindow::kLockButton), GWL_STYLE) & BS_DEFPUSHBUTTON);
  EXPECT_EQ(MAKELONG(LockWindow::kLockButton, DC_HASDEFID), ::SendMessageW(window_->hwnd(), DM_GETDEFID, 0, 0));

  // The panel (3375 x 1095 twips) near the lower right of the primary screen: seven eighths of the free width
  // across, eight ninths of the free height down, each rounded to the nearest pixel.
  const SIZE panelSize = testing::WrittenOutAt(dpi, {225, 73}, {338, 110});
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  const int left = static_cast<int>(std::lround((screenWidth - panelSize.cx) * 7 / 8.0));
  const int top = static_cast<int>(std::lround((screenHeight - panelSize.cy) * 8 / 9.0));
  RECT r{};
  ::GetWindowRect(panel, &r);
  EXPECT_EQ(left, r.left);
  EXPECT_EQ(top, r.top);
  EXPECT_EQ(left + panelSize.cx, r.right);
  EXPECT_EQ(top + panelSize.cy, r.bottom);
  // The message waits hidden until the screen is locked.
  EXPECT_FALSE(Visible(LockWindow::kMessageLabel));
}

TEST_F(LockWindowTest, ThePictureIsTheChosenFileElseTheStockOneElseThePlainColour) {
  WritePicture(folder_ / L"backpicture.jpg", RGB(255, 0, 0));
  WritePicture(folder_ / L"chosen.bmp", RGB(0, 0, 255));
  struct Row {
    const wchar_t* backPic;  // null: not stored
    COLORREF expected;
  };
  const std::wstring chosen = (folder_ / L"chosen.bmp").native();
  const std::wstring notAPicture = taskManager_.native();
  const Row rows[] = {
      {nullptr, RGB(255, 0, 0)},
      {chosen.c_str(), RGB(0, 0, 255)},
      {L"请自定义您的图片...", RGB(255, 0, 0)},
      {notAPicture.c_str(), RGB(255, 0, 0)},  // an existing file that is no picture
      {L"C:\\*.*", RGB(255, 0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.backPic ? row.backPic : L"(none)");
    if (row.backPic) WriteSetting(config::kLockPicture, row.backPic);
    window_->Open();
    ASSERT_TRUE(window_->IsLoaded());
    EXPECT_EQ(row.expected, testing::PrintedPixel(window_->hwnd(), 5, 5));
    window_->Unload();
  }
  // Without any picture the window is filled with its own colour, and it still opens and locks.
  std::filesystem::remove(folder_ / L"backpicture.jpg");
  WriteSetting(config::kLockPicture, L"Pic");
  OpenAndFocus();
  EXPECT_EQ(LockWindow::kBackColour, testing::PrintedPixel(window_->hwnd(), 5, 5));
  LockWith(L"pw");
}

// ---------------------------------------------------------------------------------------------------------
// Locking and unlocking

TEST_F(LockWindowTest, AnEmptyPasswordLocksNothing) {
  OpenAndFocus();
  testing::ClickOn(Control(LockWindow::kLockButton));
  ASSERT_TRUE(Settle());
  testing::PressChord({VK_RETURN});
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(window_->IsLocked());
  EXPECT_EQ(L"锁屏", Text(LockWindow::kLockButton));
  EXPECT_FALSE(Visible(LockWindow::kMessageLabel));
  EXPECT_TRUE(::IsWindowEnabled(Control(LockWindow::kQuitButton)));
  EXPECT_EQ(Control(LockWindow::kPasswordBox), ::GetFocus());
  EXPECT_EQ(0, hides_);
  EXPECT_TRUE(::IsWindowVisible(main_));
}

TEST_F(LockWindowTest, EnterLocksWithTheTypedPasswordAndShowsTheMessage) {
  WriteSetting(config::kLockMessage, L"主人不在，请勿动我的电脑");
  OpenAndFocus();
  testing::TypeKeys(L"abx");
  testing::PressChord({VK_BACK});
  testing::TypeKeys(L"c 1");
  ASSERT_TRUE(Settle());
  // Letters, digits, blanks and Backspace reach the box (which shows them as stars).
  EXPECT_EQ(L"abc 1", Text(LockWindow::kPasswordBox));
  testing::PressChord({VK_RETURN});
  ASSERT_TRUE(Settle());

  ASSERT_TRUE(window_->IsLocked());
  const HWND label1 = Control(LockWindow::kMessageLabel);
  EXPECT_TRUE(::IsWindowVisible(label1));
  EXPECT_EQ(L"主人不在，请勿动我的电脑", win::WindowText(label1));
  EXPECT_EQ(win::kRed, win::LabelColour(label1));
  EXPECT_FALSE(Visible(LockWindow::kPromptLabel));
  EXPECT_EQ(L"", Text(LockWindow::kPasswordBox));
  EXPECT_EQ(Control(LockWindow::kPasswordBox), ::GetFocus());
  EXPECT_FALSE(::IsWindowEnabled(Control(LockWindow::kQuitButton)));
  EXPECT_EQ(L"解锁", Text(LockWindow::kLockButton));
  EXPECT_EQ(1, hides_);
  EXPECT_FALSE(::IsWindowVisible(main_));
  EXPECT_TRUE(TimerRunning(window_->hwnd(), LockWindow::kPanelHideTimer, 15000));

  // The message: 楷体 36 pt bold, centred across the primary screen on its own text, a third of the way down.
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(label1, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_STREQ(L"楷体_GB2312", font.lfFaceName);
  EXPECT_EQ(-std::lround(36.0 * win::DpiOf(label1) / 72.0), font.lfHeight);
  EXPECT_EQ(FW_BOLD, font.lfWeight);
  EXPECT_EQ(GB2312_CHARSET, font.lfCharSet);
  RECT r{};
  ::GetWindowRect(label1, &r);
  const SIZE extent = win::TextExtent(label1, reinterpret_cast<HFONT>(::SendMessageW(label1, WM_GETFONT, 0, 0)),
                                      win::WindowText(label1));
  EXPECT_EQ(extent.cx, r.right - r.left);
  EXPECT_EQ(extent.cy, r.bottom - r.top);
  EXPECT_NEAR(::GetSystemMetrics(SM_CXSCREEN) / 2.0, (r.left + r.right) / 2.0, 1.0);
  EXPECT_NEAR((::GetSystemMetrics(SM_CYSCREEN) - extent.cy) / 3.0, r.top, 1.0);
}

TEST_F(LockWindowTest, AWrongPasswordKeepsTheLockAndTheRightOneReleasesIt) {
  OpenAndFocus();
  LockWith(L"secret 7");
  const HWND window = window_->hwnd();

  const std::wstring wrong[] = {L"secret", L"secret 77", L"x"};
  for (const std::wstring& attempt : wrong) {
    SCOPED_TRACE(attempt);
    TypeAndEnter(attempt);
    EXPECT_TRUE(window_->IsLocked());
    EXPECT_TRUE(Visible(LockWindow::kPromptLabel));
    EXPECT_EQ(L"密码错误,请重新输入！", Text(LockWindow::kPromptLabel));
    EXPECT_EQ(L"", Text(LockWindow::kPasswordBox));
    EXPECT_EQ(Control(LockWindow::kPasswordBox), ::GetFocus());
    EXPECT_FALSE(::IsWindowEnabled(Control(LockWindow::kQuitButton)));
  }
  // Upper case is another password.
  testing::PressChord({VK_SHIFT, 'S'});
  testing::TypeKeys(L"ecret 7");
  testing::PressChord({VK_RETURN});
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(window_->IsLocked());
  EXPECT_EQ(0, shows_);

  // The right password, confirmed with a click on "解锁".
  testing::TypeKeys(L"secret 7");
  ASSERT_TRUE(Settle());
  testing::ClickOn(Control(LockWindow::kLockButton));
  ASSERT_TRUE(PumpUntil([this] { return !window_->IsLoaded(); }));
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(window_->IsLocked());
  EXPECT_FALSE(window_->HoldsTaskManager());
  EXPECT_EQ(1, shows_);
  EXPECT_TRUE(::IsWindowVisible(main_));
  // The password stayed in memory: nothing was written to the settings.
  EXPECT_FALSE(std::filesystem::exists(folder_ / L"配置.ini"));
}

TEST_F(LockWindowTest, APasswordOfBlanksOnlyIsAPassword) {
  OpenAndFocus();
  LockWith(L"  ");
  TypeAndEnter(L" ");
  EXPECT_TRUE(window_->IsLocked());
  EXPECT_EQ(L"密码错误,请重新输入！", Text(LockWindow::kPromptLabel));
  TypeAndEnter(L"  ");
  EXPECT_FALSE(window_->IsLoaded());
  EXPECT_EQ(1, shows_);
}

TEST_F(LockWindowTest, LeaveBeforeLockingClosesAndShowsTheMainWindow) {
  OpenAndFocus();
  testing::ClickOn(Control(LockWindow::kQuitButton));
  ASSERT_TRUE(PumpUntil([this] { return !window_->IsLoaded(); }));
  EXPECT_EQ(1, shows_);
  EXPECT_EQ(0, hides_);
  EXPECT_FALSE(window_->HoldsTaskManager());

  // A reload starts from the design values again.
  OpenAndFocus();
  EXPECT_EQ(L"锁屏", Text(LockWindow::kLockButton));
  EXPECT_EQ(L"请先设置您的密码:", Text(LockWindow::kPromptLabel));
  EXPECT_TRUE(::IsWindowEnabled(Control(LockWindow::kQuitButton)));

  // Escape leaves as "退出" does.
  testing::PressChord({VK_ESCAPE});
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(window_->IsLoaded());
  EXPECT_EQ(2, shows_);
}

TEST_F(LockWindowTest, AFilterThatCannotBeInstalledLeavesTheScreenUnlockedAndSaysSo) {
  int attempts = 0;
  services_->installHook = [&attempts](HOOKPROC) -> HHOOK {
    ++attempts;
    return nullptr;
  };
  OpenAndFocus();
  TypeAndEnter(L"pw");
  EXPECT_EQ(1, attempts);
  EXPECT_FALSE(window_->IsLocked());
  ASSERT_EQ(1u, dialogs_.messages.size());
  EXPECT_EQ(L"无法安装键盘过滤，屏幕未锁定。", dialogs_.messages[0].text);
  EXPECT_EQ(window_->hwnd(), dialogs_.messages[0].owner);
  EXPECT_EQ(static_cast<unsigned>(MB_ICONEXCLAMATION), dialogs_.messages[0].style & MB_ICONMASK);
  EXPECT_EQ(L"锁屏", Text(LockWindow::kLockButton));
  EXPECT_EQ(L"", Text(LockWindow::kPasswordBox));
  EXPECT_FALSE(Visible(LockWindow::kMessageLabel));
  EXPECT_TRUE(::IsWindowEnabled(Control(LockWindow::kQuitButton)));
  EXPECT_EQ(0, hides_);
  EXPECT_TRUE(::IsWindowVisible(main_));
}
}  // namespace
}  // namespace tovrek
