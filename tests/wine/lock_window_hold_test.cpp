// The lock window while locked: its panel, its topmost hold, the keyboard filter, and unloading it.
#include "wine/lock_window_fixture.h"

namespace tovrek {
namespace {

using namespace lock_tests;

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
}  // namespace
}  // namespace tovrek
