// The lock window LockWindow and its keyboard filter, as real windows driven by real keys and clicks.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "config/win_file_store.h"
#include "lock/keyboard_filter_win.h"
#include "config/transparency_choice.h"
#include "lock/transparency.h"
#include "lock/lock_window_win.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/unique_handle.h"
#include "win/window_dc.h"
#include "wine/fakes.h"
#include "wine/window_checks.h"
#include "wine/real_input.h"

namespace tovrek {
namespace {

using lock::LockWindow;
using testing::PumpPending;
using testing::PumpUntil;
using testing::Settle;

// Writes a solid-colour 8 x 8 bitmap file (the picture decoder goes by the content, not the name).
void WritePicture(const std::filesystem::path& path, COLORREF colour) {
  constexpr int kSide = 8;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = kSide;
  info.biHeight = kSide;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  const DWORD pixelBytes = kSide * kSide * 4;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + pixelBytes;
  std::vector<DWORD> pixels(kSide * kSide, (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(pixels.data()), pixelBytes);
}

// True when a second open for reading (sharing reading and writing) is refused as a sharing violation.
bool OpenForReadingRefused(const std::filesystem::path& path) {
  win::UniqueFile second(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !second && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

bool TimerRunning(HWND window, UINT_PTR id, UINT intervalMs) {
  // Setting a running timer again replaces it; killing reports whether it ran. Re-arm it after looking.
  const bool running = ::KillTimer(window, id) != FALSE;
  if (running) ::SetTimer(window, id, intervalMs, nullptr);
  return running;
}

// True when `window` lies above `other` in the z-order.
bool IsAbove(HWND window, HWND other) {
  for (HWND below = ::GetWindow(window, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT))
    if (below == other) return true;
  return false;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64]{};
  ::GetClassNameW(window, name, 64);
  return name;
}

class LockWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::FreshFolder(L"tovrek-lock-");
    config_ = std::make_unique<config::ConfigFile>((folder_ / L"配置.ini").native(), store_);
    taskManager_ = folder_ / L"taskmgr.exe";
    std::ofstream(taskManager_, std::ios::binary) << "MZ stand-in";
    // No system menu: a lone Alt that the keys of a test leave over would open it in a modal loop.
    main_ = ::CreateWindowExW(0, L"STATIC", L"main stand-in", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, 300, 200,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    services_ = std::make_unique<lock::LockServices>(lock::LockServices{.config = *config_,
                                                                        .dialogs = dialogs_,
                                                                        .appFolder = folder_.native(),
                                                                        .taskManagerPath = taskManager_.native(),
                                                                        .hideMainWindow =
                                                                            [this] {
                                                                              ++hides_;
                                                                              ::ShowWindow(main_, SW_HIDE);
                                                                            },
                                                                        .showMainWindow =
                                                                            [this] {
                                                                              ++shows_;
                                                                              ::ShowWindow(main_, SW_SHOW);
                                                                            }});
    window_ = std::make_unique<LockWindow>(*services_);
  }

  void TearDown() override {
    window_.reset();
    testing::ReleaseModifiers();
    Settle();
    ::DestroyWindow(main_);
    testing::PumpPending();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void WriteSetting(const config::SettingKey& key, const std::wstring& value) {
    ASSERT_TRUE(config::WriteSettings(*config_, {{key, value}}));
  }
  HWND Control(int id) const { return window_->Control(id); }
  std::wstring Text(int id) const { return win::WindowText(Control(id)); }
  bool Visible(int id) const { return ::IsWindowVisible(Control(id)) != FALSE; }

  // Opens the window and waits until it has the keyboard focus in its password box.
  void OpenAndFocus() {
    window_->Open();
    ASSERT_TRUE(window_->IsLoaded());
    ASSERT_TRUE(PumpUntil([this] { return ::GetFocus() == Control(LockWindow::kPasswordBox); }));
  }
  // Types `password` into the box and presses Enter, with real keys.
  void TypeAndEnter(const std::wstring& password) {
    testing::TypeKeys(password);
    testing::PressChord({VK_RETURN});
    ASSERT_TRUE(Settle());
  }
  void LockWith(const std::wstring& password) {
    TypeAndEnter(password);
    ASSERT_TRUE(window_->IsLocked());
  }

  config::WinFileStore store_;
  std::filesystem::path folder_;
  std::filesystem::path taskManager_;
  std::unique_ptr<config::ConfigFile> config_;
  testing::FakeDialogs dialogs_;
  HWND main_ = nullptr;
  int hides_ = 0;
  int shows_ = 0;
  std::unique_ptr<lock::LockServices> services_;
  std::unique_ptr<LockWindow> window_;
};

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

// ---------------------------------------------------------------------------------------------------------
// The panel and the topmost hold

TEST_F(LockWindowTest, ThePanelHidesAtEachTickAndAnyKeyOrAClickShowsIt) {
  services_->panelHideIntervalMs = 100;
  OpenAndFocus();
  LockWith(L"pw");
  const HWND window = window_->hwnd();
  const HWND panel = Control(LockWindow::kPasswordPanel);

  // The real timer, at the shortened interval.
  ASSERT_TRUE(PumpUntil([panel] { return !::IsWindowVisible(panel); }));
  // The focus left the hidden box for the window itself.
  EXPECT_EQ(window, ::GetFocus());
  ::KillTimer(window, LockWindow::kPanelHideTimer);  // the rest goes tick by tick

  struct Row {
    const char* what;
    std::function<void()> act;
    const wchar_t* typed;  // what the box holds afterwards
  };
  const Row rows[] = {
      {"a letter", [] { testing::PressChord({'A'}); }, L"a"},
      {"a digit", [] { testing::PressChord({'7'}); }, L"7"},
      {"Enter", [] { testing::PressChord({VK_RETURN}); }, L""},
      {"Space", [] { testing::PressChord({VK_SPACE}); }, L" "},
      {"Backspace", [] { testing::PressChord({VK_BACK}); }, L""},
      {"a click on the picture",
       [] {
         testing::ClickAt({30, 30});
       },
       L""},
      {"a click on the message", [this] { testing::ClickOn(Control(LockWindow::kMessageLabel)); }, L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ::SetWindowTextW(Control(LockWindow::kPasswordBox), L"");
    testing::Tick(window, LockWindow::kPanelHideTimer);
    ASSERT_FALSE(::IsWindowVisible(panel));
    row.act();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(::IsWindowVisible(panel));
    // The panel shown again has the focus in its password box, with the key that showed it.
    EXPECT_EQ(Control(LockWindow::kPasswordBox), ::GetFocus());
    EXPECT_EQ(row.typed, Text(LockWindow::kPasswordBox));
    EXPECT_TRUE(window_->IsLocked());
  }
}

// A user who comes back types the password without looking and presses Enter: every key counts, the first one
// (which shows the panel) included.
TEST_F(LockWindowTest, APasswordTypedBlindAfterThePanelHidUnlocks) {
  services_->panelHideIntervalMs = 100;
  OpenAndFocus();
  LockWith(L"secret 1");
  const HWND window = window_->hwnd();
  const HWND panel = Control(LockWindow::kPasswordPanel);
  ASSERT_TRUE(PumpUntil([panel] { return !::IsWindowVisible(panel); }));
  ::KillTimer(window, LockWindow::kPanelHideTimer);

  // A wrong one typed blind is refused as a wrong one typed in the box is.
  testing::TypeKeys(L"secret 2");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(::IsWindowVisible(panel));
  EXPECT_EQ(L"secret 2", Text(LockWindow::kPasswordBox));
  TypeAndEnter(L"");
  EXPECT_TRUE(window_->IsLocked());
  EXPECT_EQ(LockWindow::kWrongPasswordText, Text(LockWindow::kPromptLabel));

  // Hidden again by the real timer; the right one typed blind unlocks.
  ::SetTimer(window, LockWindow::kPanelHideTimer, 100, nullptr);
  ASSERT_TRUE(PumpUntil([panel] { return !::IsWindowVisible(panel); }));
  ::KillTimer(window, LockWindow::kPanelHideTimer);
  EXPECT_EQ(window, ::GetFocus());
  TypeAndEnter(L"secret 1");
  EXPECT_FALSE(window_->IsLoaded());
  EXPECT_EQ(1, shows_);
}

TEST_F(LockWindowTest, AnotherTopmostWindowIsCoveredAgainAtTheNextTick) {
  OpenAndFocus();
  const HWND window = window_->hwnd();
  win::UniqueWindow other(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"intruder",
                                            WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                            ::GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(other);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ::SetWindowPos(other.get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(IsAbove(other.get(), window));
    EXPECT_TRUE(PumpUntil([&] { return IsAbove(window, other.get()); }, 2000));
  }
}

// ---------------------------------------------------------------------------------------------------------
// The keyboard filter while locked

// Sees the key events that get past every later hook (the lock's filter comes first, being installed later).
// Modifier keys go on to the system, so that its key state is what it would be; everything else stops here, so
// that the keys pressed in the test never reach the desktop.
class KeyObserver {
 public:
  KeyObserver() : hook_(::SetWindowsHookExW(WH_KEYBOARD_LL, &Proc, ::GetModuleHandleW(nullptr), 0)) { seen_.clear(); }
  bool Installed() const { return static_cast<bool>(hook_); }
  // Sends `strokes` and a closing F24, and answers what got past the filter (without the F24).
  std::vector<testing::KeyStroke> PassedOf(std::vector<testing::KeyStroke> strokes) {
    seen_.clear();
    strokes.push_back({VK_F24, false});
    strokes.push_back({VK_F24, true});
    testing::SendKeyStrokes(strokes);
    const bool closed = PumpUntil([] { return !seen_.empty() && seen_.back().vk == VK_F24 && seen_.back().up; });
    EXPECT_TRUE(closed);
    std::vector<testing::KeyStroke> passed;
    for (const auto& stroke : seen_)
      if (stroke.vk != VK_F24) passed.push_back(stroke);
    return passed;
  }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION) return ::CallNextHookEx(nullptr, code, wParam, lParam);
    const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const WORD vk = static_cast<WORD>(record->vkCode);
    seen_.push_back({vk, wParam == WM_KEYUP || wParam == WM_SYSKEYUP});
    const bool modifier = vk == VK_LMENU || vk == VK_RMENU || vk == VK_MENU || vk == VK_LCONTROL || vk == VK_CONTROL ||
                          vk == VK_LSHIFT || vk == VK_SHIFT;
    return modifier ? ::CallNextHookEx(nullptr, code, wParam, lParam) : 1;
  }
  static inline std::vector<testing::KeyStroke> seen_;
  lock::UniqueHook hook_;
};

std::string Describe(const std::vector<testing::KeyStroke>& strokes) {
  std::string text;
  for (const auto& s : strokes) text += std::to_string(s.vk) + (s.up ? "^ " : "v ");
  return text;
}

TEST_F(LockWindowTest, SystemKeysAreDroppedWhileLockedAndPassAgainAfterwards) {
  OpenAndFocus();
  KeyObserver observer;
  ASSERT_TRUE(observer.Installed());
  struct Row {
    const char* what;
    std::vector<testing::KeyStroke> strokes;
    std::vector<testing::KeyStroke> passedWhileLocked;
  };
  using testing::Chord;
  const Row rows[] = {
      {"Alt+Tab", Chord({VK_LMENU, VK_TAB}), {{VK_LMENU, false}, {VK_LMENU, true}}},
      {"Alt+F4", Chord({VK_LMENU, VK_F4}), {{VK_LMENU, false}, {VK_LMENU, true}}},
      {"Alt+Esc", Chord({VK_LMENU, VK_ESCAPE}), {{VK_LMENU, false}, {VK_LMENU, true}}},
      {"Ctrl+Esc", Chord({VK_LCONTROL, VK_ESCAPE}), {{VK_LCONTROL, false}, {VK_LCONTROL, true}}},
      {"Ctrl+Shift+Esc",
       Chord({VK_LCONTROL, VK_LSHIFT, VK_ESCAPE}),
       {{VK_LCONTROL, false}, {VK_LSHIFT, false}, {VK_LSHIFT, true}, {VK_LCONTROL, true}}},
      {"left Windows", Chord({VK_LWIN}), {}},
      {"right Windows", Chord({VK_RWIN}), {}},
      {"Windows+D", Chord({VK_LWIN, 'D'}), {{'D', false}, {'D', true}}},
      {"Applications", Chord({VK_APPS}), {}},
      {"Delete", Chord({VK_DELETE}), {}},
      {"Esc alone", Chord({VK_ESCAPE}), {{VK_ESCAPE, false}, {VK_ESCAPE, true}}},
      {"Tab alone", Chord({VK_TAB}), {{VK_TAB, false}, {VK_TAB, true}}},
  };
  // Before locking nothing is dropped.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("before locking: ") + row.what);
    const auto passed = observer.PassedOf(row.strokes);
    EXPECT_TRUE(passed == row.strokes) << Describe(passed);
  }
  // The observer keeps letters away from the box: the password goes in by hand.
  ::SetWindowTextW(Control(LockWindow::kPasswordBox), L"pw");
  testing::ClickOn(Control(LockWindow::kLockButton));
  ASSERT_TRUE(PumpUntil([this] { return window_->IsLocked(); }));
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("locked: ") + row.what);
    const auto passed = observer.PassedOf(row.strokes);
    EXPECT_TRUE(passed == row.passedWhileLocked) << Describe(passed);
    EXPECT_TRUE(window_->IsLoaded());
  }
  ::SetWindowTextW(Control(LockWindow::kPasswordBox), L"pw");
  testing::ClickOn(Control(LockWindow::kLockButton));
  ASSERT_TRUE(PumpUntil([this] { return !window_->IsLoaded(); }));
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("unlocked: ") + row.what);
    const auto passed = observer.PassedOf(row.strokes);
    EXPECT_TRUE(passed == row.strokes) << Describe(passed);
  }
}

TEST_F(LockWindowTest, AltF4AndEscapeDoNotCloseTheLockedWindow) {
  OpenAndFocus();
  LockWith(L"pw");
  testing::PressChord({VK_LMENU, VK_F4});
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(window_->IsLoaded());
  EXPECT_TRUE(window_->IsLocked());
  testing::PressChord({VK_ESCAPE});  // nor does Escape
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(window_->IsLocked());
  // Alt is not left held: the password can still be typed and confirmed.
  EXPECT_EQ(0, ::GetAsyncKeyState(VK_MENU) & 0x8000);
  ::SetFocus(Control(LockWindow::kPasswordBox));
  TypeAndEnter(L"pw");
  EXPECT_FALSE(window_->IsLoaded());
}

// ---------------------------------------------------------------------------------------------------------
// Unloading

TEST_F(LockWindowTest, UnloadingWhileLockedReleasesEverythingWithoutShowingTheMainWindow) {
  // A row per way the window goes while locked: the power task's unload, the session ending, a close request.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    OpenAndFocus();
    LockWith(L"pw");
    const HWND window = window_->hwnd();
    ASSERT_TRUE(OpenForReadingRefused(taskManager_));
    if (way == 0) window_->Unload();
    if (way == 1) ::SendMessageW(window, WM_ENDSESSION, TRUE, 0);
    if (way == 2) ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(window_->IsLoaded());
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(window_->IsLocked());
    EXPECT_FALSE(window_->HoldsTaskManager());
    EXPECT_FALSE(OpenForReadingRefused(taskManager_));
    // The filter is gone: Delete reaches a later hook again.
    KeyObserver observer;
    const auto passed = observer.PassedOf(testing::Chord({VK_DELETE}));
    EXPECT_TRUE(passed == testing::Chord({VK_DELETE})) << Describe(passed);
  }
  EXPECT_EQ(0, shows_);
  EXPECT_EQ(3, hides_);
  EXPECT_FALSE(::IsWindowVisible(main_));
}

// ---------------------------------------------------------------------------------------------------------
// Transparency and the task manager

TEST_F(LockWindowTest, TheStoredTransparencyIsReadAtLoad) {
  struct Row {
    const wchar_t* stored;
    BYTE alpha;
  };
  const Row rows[] = {{L"0", 255}, {L"3", 179}, {L"7", 77}, {L"9", 255}, {L"abc", 255}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    WriteSetting(config::kLockTransparency, row.stored);
    window_->Open();
    BYTE alpha = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(window_->hwnd(), nullptr, &alpha, nullptr));
    EXPECT_EQ(row.alpha, alpha);
    window_->Unload();
  }
}

TEST_F(LockWindowTest, ThePreviewLoadsTheWindowHiddenAndIdle) {
  WriteSetting(config::kLockTransparency, L"7");
  window_->ApplyTransparency(lock::TransparencyAmountFor(3));
  ASSERT_TRUE(window_->IsLoaded());
  const HWND window = window_->hwnd();
  EXPECT_FALSE(::IsWindowVisible(window));
  BYTE alpha = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(179, alpha);
  // Hidden: no topmost tick and no task manager held.
  EXPECT_FALSE(TimerRunning(window, LockWindow::kTopmostTimer, 50));
  EXPECT_FALSE(window_->HoldsTaskManager());
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));

  // Amounts past the highest level are limited to it.
  window_->ApplyTransparency(255);
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(77, alpha);
  window_->ApplyTransparency(lock::TransparencyAmountFor(3));

  // Opening the loaded window keeps the previewed alpha (no second load) and starts holding.
  window_->Open();
  EXPECT_EQ(window, window_->hwnd());
  EXPECT_TRUE(::IsWindowVisible(window));
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(179, alpha);
  EXPECT_TRUE(TimerRunning(window, LockWindow::kTopmostTimer, 50));
  EXPECT_TRUE(OpenForReadingRefused(taskManager_));
  window_->Unload();
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));
  EXPECT_EQ(0, shows_);
}

TEST_F(LockWindowTest, TheTaskManagerIsHeldOnlyWhileShownAndNeverCreated) {
  window_->Load();
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));
  window_->Open();
  EXPECT_TRUE(window_->HoldsTaskManager());
  EXPECT_TRUE(OpenForReadingRefused(taskManager_));
  // Running it needs reading too.
  win::UniqueFile run(::CreateFileW(taskManager_.c_str(), GENERIC_READ | GENERIC_EXECUTE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(run);
  window_->Unload();
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));

  // A missing file is not created, and the window still opens and locks.
  services_->taskManagerPath = (folder_ / L"missing" / L"taskmgr.exe").native();
  OpenAndFocus();
  EXPECT_FALSE(window_->HoldsTaskManager());
  EXPECT_FALSE(std::filesystem::exists(services_->taskManagerPath));
  LockWith(L"pw");
  window_->Unload();

  // A file someone else holds already: the open is refused, the window opens all the same.
  services_->taskManagerPath = taskManager_.native();
  win::UniqueFile other(
      ::CreateFileW(taskManager_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(other);
  window_->Open();
  EXPECT_TRUE(::IsWindowVisible(window_->hwnd()));
  EXPECT_FALSE(window_->HoldsTaskManager());
}

namespace {

// The machine a program file is built for (IMAGE_FILE_MACHINE_*), read from its header; 0 when unreadable.
WORD MachineOf(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  uint32_t header = 0;
  uint16_t machine = 0;
  file.seekg(0x3c);
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  file.seekg(header + 4);
  file.read(reinterpret_cast<char*>(&machine), sizeof machine);
  return file ? machine : 0;
}

}  // namespace

// The system's own task manager, also from the 32-bit exe on 64-bit Windows, whose "System32" is the 32-bit
// system folder: the hold must keep the program that Ctrl+Shift+Esc starts, which is the system's own kind.
TEST(LockTaskManagerPath, NamesTheSystemsTaskManager) {
  const std::wstring path = lock::DefaultTaskManagerPath();
  ASSERT_FALSE(path.empty());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str())) << std::filesystem::path(path).string();
  EXPECT_NE(std::wstring::npos, path.find(L"\\taskmgr.exe"));
  BOOL wow64 = FALSE;
  ::IsWow64Process(::GetCurrentProcess(), &wow64);
  const bool system64 = sizeof(void*) == 8 || wow64;
  EXPECT_EQ(system64 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386, MachineOf(path))
      << std::filesystem::path(path).string();
}

// ---------------------------------------------------------------------------------------------------------
// The filter on its own

TEST(KeyboardFilter, InstallsOnceAndReleases) {
  int installs = 0;
  lock::KeyboardFilter filter;
  EXPECT_FALSE(filter.Installed());
  const lock::HookInstaller counting = [&installs](HOOKPROC proc) {
    ++installs;
    return lock::InstallLowLevelKeyboardHook(proc);
  };
  EXPECT_TRUE(filter.Install(counting));
  EXPECT_TRUE(filter.Install(counting));
  EXPECT_EQ(1, installs);
  filter.Release();
  EXPECT_FALSE(filter.Installed());
  EXPECT_FALSE(filter.Install([](HOOKPROC) -> HHOOK { return nullptr; }));
}

TEST(KeyboardFilter, ThePassedResultIsWhatTheNextHookGave) {
  // Outside a hook chain the next hook gives 0; a dropped event gives 1.
  KBDLLHOOKSTRUCT record{};
  record.vkCode = VK_DELETE;
  EXPECT_EQ(1, lock::KeyboardFilterProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)));
  EXPECT_EQ(::CallNextHookEx(nullptr, 1, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)),
            lock::KeyboardFilterProc(1, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)));
  record.vkCode = 'A';
  EXPECT_EQ(::CallNextHookEx(nullptr, HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)),
            lock::KeyboardFilterProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)));
}

}  // namespace
}  // namespace tovrek
