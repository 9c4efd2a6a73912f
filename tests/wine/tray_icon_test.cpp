// The tray's window procedure on a plain window whose own procedure records what reaches it.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"
#include "tray/tray_icon.h"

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

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = L"TovrekTrayTestOwner";
    ::RegisterClassW(&windowClass);
    owner_ = ::CreateWindowW(L"TovrekTrayTestOwner", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    menu_ = ::CreatePopupMenu();
    ::AppendMenuW(menu_, MF_STRING, 1, L"显示程序");
    g_received.clear();
  }
  void TearDown() override {
    if (tray::TrayIconInstalled()) tray::RemoveTrayIcon();
    ::DestroyWindow(owner_);
    ::DestroyMenu(menu_);
  }
  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
};

TEST_F(TrayIconTest, RoutesTheCallbackAndForwardsEverythingElse) {
  tray::AddTrayIcon(owner_, menu_);
  tray::SetTrayTip(L"Tovrek2010 v2.1");
  EXPECT_NE(::GetWindowLongPtrW(owner_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));

  // A double click shows the owner and is forwarded too.
  ASSERT_FALSE(::IsWindowVisible(owner_));
  ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(::IsWindowVisible(owner_));
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].message, 2025u);
  EXPECT_EQ(g_received[0].lParam, WM_LBUTTONDBLCLK);

  // Other mouse events on the icon, and other messages carrying 515 or 517, pass unchanged.
  g_received.clear();
  ::ShowWindow(owner_, SW_HIDE);
  const LPARAM others[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN};
  for (LPARAM lParam : others) ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, lParam);
  ::SendMessageW(owner_, WM_USER + 5, 0, WM_LBUTTONDBLCLK);
  ::SendMessageW(owner_, WM_USER + 5, 0, WM_RBUTTONUP);
  EXPECT_EQ(g_received.size(), 6u);
  EXPECT_FALSE(::IsWindowVisible(owner_)) << "only the icon's double click shows the window";
}

TEST_F(TrayIconTest, RightClickPopsTheMenuAndIsNotForwarded) {
  tray::AddTrayIcon(owner_, menu_);
  // Closes the menu from inside its own modal loop, as a click outside it would.
  struct Closer {
    static void CALLBACK Close(HWND window, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(window, id);
      ::EndMenu();
    }
  };
  ::SetTimer(nullptr, 0, 100, &Closer::Close);
  const DWORD before = ::GetTickCount();
  ::SendMessageW(owner_, tray::kTrayCallbackMessage, 0, WM_RBUTTONUP);
  EXPECT_GE(::GetTickCount() - before, 50u) << "the menu's own loop ran until the closer ended it";
  for (const Received& received : g_received) EXPECT_NE(received.lParam, WM_RBUTTONUP);
}

TEST_F(TrayIconTest, RemoveRestoresTheWindowProcedure) {
  tray::AddTrayIcon(owner_, menu_);
  EXPECT_TRUE(tray::TrayIconInstalled());
  tray::RemoveTrayIcon();
  EXPECT_FALSE(tray::TrayIconInstalled());
  EXPECT_EQ(::GetWindowLongPtrW(owner_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
}

TEST_F(TrayIconTest, ExplorerRestartAddsTheIconAgain) {
  tray::AddTrayIcon(owner_, menu_);
  tray::SetTrayTip(L"Tovrek2010 v2.1");
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof probe;
  probe.hWnd = owner_;
  probe.uID = 0;
  probe.uFlags = NIF_TIP;
  lstrcpyW(probe.szTip, L"Tovrek2010 v2.1");
  // A restarted shell has forgotten every icon: modifying ours fails until it is added again.
  NOTIFYICONDATAW forget = probe;
  forget.uFlags = 0;
  ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &forget));
  ASSERT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &probe));
  ::SendMessageW(owner_, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(::Shell_NotifyIconW(NIM_MODIFY, &probe));
}

}  // namespace
}  // namespace tovrek::testing
