// The tray menu of the main window hidden in the tray, worked with a real mouse and keys typed on the display.
#include <optional>
#include <string>

#include "main_window_fixture.h"
#include "real_input.h"
#include "win/text.h"

namespace tovrek::testing {
namespace {

// The point of the program's icon in the notification area of the desktop's taskbar (the only icon there).
std::optional<POINT> TrayIconPoint() {
  const HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
  if (!taskbar || !::IsWindowVisible(taskbar)) return std::nullopt;
  RECT r{};
  ::GetWindowRect(taskbar, &r);
  const int icon = ::GetSystemMetrics(SM_CXSMICON);
  return POINT{r.right - icon / 2 - 2, (r.top + r.bottom) / 2};
}

// Keys typed on the display from inside the menu's own loop once the menu shows (a thread timer runs there), and
// the menu closed after 5 s if they never reach it.
class KeysIntoTheMenu {
 public:
  explicit KeysIntoTheMenu(std::wstring keys) {
    keys_ = std::move(keys);
    sent_ = false;
    start_ = ::GetTickCount64();
    timer_ = ::SetTimer(nullptr, 0, 50, &Proc);
  }
  ~KeysIntoTheMenu() { ::KillTimer(nullptr, timer_); }
  static bool Sent() { return sent_; }

 private:
  static void CALLBACK Proc(HWND, UINT, UINT_PTR, DWORD) {
    const HWND menu = ::FindWindowW(L"#32768", nullptr);
    if (!sent_ && menu && ::IsWindowVisible(menu)) {
      sent_ = true;
      EXPECT_TRUE(TypeOnTheDisplay(keys_)) << "xdotool typed";
    } else if (::GetTickCount64() - start_ > 5000) {
      ::EndMenu();
    }
  }
  static inline std::wstring keys_;
  static inline bool sent_ = false;
  static inline ULONGLONG start_ = 0;
  UINT_PTR timer_ = 0;
};

// Hidden with "隐藏程序", the program is reached through its icon's menu with the keyboard alone: a right click on
// the icon in the taskbar (another program's window, which has the foreground then), Down, Enter: "显示程序".
TEST_F(MainWindowTest, TheTrayMenuTakesTheKeysWhileTheWindowIsHidden) {
  Load();
  BringToFront(MainHwnd());
  Click(Control(ids::kHide));
  ASSERT_FALSE(::IsWindowVisible(MainHwnd()));
  const std::optional<POINT> icon = TrayIconPoint();
  ASSERT_TRUE(icon) << "the desktop's taskbar";
  struct Row {
    const wchar_t* keys;
    bool shown;
  };
  const Row rows[] = {{L"Down Escape", false}, {L"Down Return", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(win::Narrow(row.keys));
    const KeysIntoTheMenu keys(row.keys);
    const ULONGLONG start = ::GetTickCount64();
    MovePointerTo(*icon);
    SendAndPump({PointerButtonAt(*icon, MOUSEEVENTF_RIGHTDOWN), PointerButtonAt(*icon, MOUSEEVENTF_RIGHTUP)}, 0);
    ASSERT_TRUE(PumpUntil([&] { return KeysIntoTheMenu::Sent() && !::FindWindowW(L"#32768", nullptr); }, 8000) ||
                KeysIntoTheMenu::Sent())
        << "the menu opened";
    ASSERT_TRUE(Settle());
    EXPECT_LT(::GetTickCount64() - start, 4500u) << "the keys closed the menu";
    EXPECT_EQ(row.shown, ::IsWindowVisible(MainHwnd()) != FALSE);
  }
  EXPECT_EQ(::GetForegroundWindow(), MainHwnd());
}

}  // namespace
}  // namespace tovrek::testing
