// The tray icon object on a plain window whose own procedure records what reaches it.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fakes.h"
#include "modal_script.h"
#include "real_input.h"
#include "tray/tray_icon.h"
#include "tray_menu_checks.h"

namespace tovrek::testing {
namespace {

struct Received {
  UINT message;
  LPARAM lParam;
};
std::vector<Received> g_received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) g_received.push_back({message, lParam});
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Another part's subclass of the owner, as the skin and the task panel have one: counts what reaches it.
int g_otherSubclassSaw = 0;
LRESULT CALLBACK OtherSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == tray::kTrayCallbackMessage) ++g_otherSubclassSaw;
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// A thread timer's procedure: a menu the keys never reached is closed.
void CALLBACK EndMenuLate(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TovrekTrayTestOwner";
    ::RegisterClassW(&windowClass);
    owner_ = ::CreateWindowW(L"TovrekTrayTestOwner", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    g_received.clear();
  }
  void TearDown() override {
    icon_.reset();
    ::DestroyWindow(owner_);
  }
  tray::TrayIcon& Add() {
    icon_ = std::make_unique<tray::TrayIcon>(owner_, ::LoadIconW(nullptr, IDI_APPLICATION),
                                             [this](tray::MenuCommand command) { commands_.push_back(command); });
    return *icon_;
  }
  // Asks the shell whether the owner's icon is in the notification area.
  bool Shown() const {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = owner_;
    return ::Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
  }
  HWND owner_ = nullptr;
  std::unique_ptr<tray::TrayIcon> icon_;
  std::vector<tray::MenuCommand> commands_;
};

TEST_F(TrayIconTest, LivesExactlyAsLongAsTheObjectAndRestoresTheProcedure) {
  EXPECT_FALSE(Shown());
  Add();
  EXPECT_TRUE(Shown());
  EXPECT_NE(::GetWindowLongPtrW(owner_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
  icon_.reset();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(::GetWindowLongPtrW(owner_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
}

TEST_F(TrayIconTest, GoesBeforeOrAfterAnotherSubclassOfTheOwnerWithoutLosingIt) {
  for (const bool iconFirst : {true, false}) {
    SCOPED_TRACE(iconFirst ? "the icon removed first" : "the other subclass removed first");
    g_received.clear();
    g_otherSubclassSaw = 0;
    Add();
    ASSERT_TRUE(::SetWindowSubclass(owner_, OtherSubclass, 7, 0));
    ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_MOUSEMOVE);
    EXPECT_EQ(1, g_otherSubclassSaw);
    if (iconFirst) {
      icon_.reset();
      ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
      EXPECT_EQ(2, g_otherSubclassSaw) << "the other subclass still sees the owner's messages";
      EXPECT_TRUE(::RemoveWindowSubclass(owner_, OtherSubclass, 7));
    } else {
      EXPECT_TRUE(::RemoveWindowSubclass(owner_, OtherSubclass, 7));
      ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
      EXPECT_EQ(1, g_otherSubclassSaw);
      EXPECT_EQ(commands_.back(), tray::MenuCommand::Show) << "the icon still takes its callback";
      icon_.reset();
    }
    EXPECT_EQ(2u, g_received.size()) << "every message reached the owner's own procedure";
    EXPECT_EQ(::GetWindowLongPtrW(owner_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
  }
}

TEST_F(TrayIconTest, DoubleClickAsksToShowAndEverythingIsForwarded) {
  Add();
  ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
  EXPECT_EQ(commands_, (std::vector<tray::MenuCommand>{tray::MenuCommand::Show}));
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].message, 2025u);
  EXPECT_EQ(g_received[0].lParam, WM_LBUTTONDBLCLK);

  // Other mouse events on the icon, and other messages carrying 515 or 517, pass unchanged and ask nothing.
  g_received.clear();
  const LPARAM others[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN};
  for (LPARAM lParam : others) ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, lParam);
  ::SendMessageW(owner_, WM_USER + 5, 0, WM_LBUTTONDBLCLK);
  ::SendMessageW(owner_, WM_USER + 5, 0, WM_RBUTTONUP);
  EXPECT_EQ(g_received.size(), 6u);
  EXPECT_EQ(commands_.size(), 1u);
}

TEST_F(TrayIconTest, MenuHoldsTheItemsInOrderAndRightClickChoosesOne) {
  tray::TrayIcon& icon = Add();
  ExpectTrayMenuItems(icon.Menu());

  // The menu runs its own loop; the keys inside it take the fourth item.
  ModalScript script;
  script.Post([] { TakeFromOpenMenu(tray::MenuCommand::Restart); });
  ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_RBUTTONUP);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(commands_, (std::vector<tray::MenuCommand>{tray::MenuCommand::Restart}));
  for (const Received& received : g_received) EXPECT_NE(received.lParam, WM_RBUTTONUP) << "not forwarded";
}

// The menu of a program whose window is hidden in the tray, worked with the real keyboard: the arrow keys move
// in it, Enter takes an item, Escape closes it. A menu the keys never reach is closed after 5 s.
TEST_F(TrayIconTest, TheMenuTakesTheKeysWhileTheOwnerIsHidden) {
  Add();
  ASSERT_FALSE(::IsWindowVisible(owner_));
  struct Row {
    const char* keys;
    std::vector<KeyStroke> strokes;
    std::vector<tray::MenuCommand> chosen;
  };
  auto downs = [](int count, WORD last) {
    std::vector<KeyStroke> strokes;
    for (int i = 0; i < count; ++i) {
      strokes.push_back({VK_DOWN, false});
      strokes.push_back({VK_DOWN, true});
    }
    strokes.push_back({last, false});
    strokes.push_back({last, true});
    return strokes;
  };
  const Row rows[] = {
      {"Down, Down, Down, Down, Enter", downs(4, VK_RETURN), {tray::MenuCommand::Restart}},
      {"Down, Enter", downs(1, VK_RETURN), {tray::MenuCommand::Show}},
      {"Down, Escape", downs(1, VK_ESCAPE), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    commands_.clear();
    ModalScript script;
    bool reached = false;
    script.Post([&] {
      reached = ::FindWindowW(L"#32768", nullptr) != nullptr;
      SendKeyStrokes(row.strokes);
      ::SetTimer(nullptr, 0, 5000, &EndMenuLate);
    });
    const ULONGLONG start = ::GetTickCount64();
    ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_RBUTTONUP);
    EXPECT_TRUE(reached) << "the menu was open";
    EXPECT_LT(::GetTickCount64() - start, 4000u) << "the keys closed the menu";
    EXPECT_EQ(commands_, row.chosen);
    EXPECT_FALSE(::IsWindowVisible(owner_)) << "the owner stays hidden";
    ASSERT_TRUE(Settle());
  }
}

TEST_F(TrayIconTest, MenuClosedWithoutChoiceAsksNothing) {
  Add();
  ModalScript script;
  script.Post([] { ::EndMenu(); });
  ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_RBUTTONUP);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(commands_.empty());
}

TEST_F(TrayIconTest, ExplorerRestartAddsTheIconAgainWithItsTip) {
  tray::TrayIcon& icon = Add();
  icon.SetTip(L"Tovrek2010 v2.1");
  EXPECT_EQ(icon.Tip(), L"Tovrek2010 v2.1");
  NOTIFYICONDATAW forget{};
  forget.cbSize = sizeof forget;
  forget.hWnd = owner_;
  // A restarted shell has forgotten every icon: modifying ours fails until it is added again.
  ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &forget));
  ASSERT_FALSE(Shown());
  ::SendMessageW(owner_, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace tovrek::testing
