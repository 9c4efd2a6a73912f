#pragma once
// Checks and scratch space shared by the window tests: a fresh folder per test, a window's own drawing read back
// pixel by pixel, and the common shape of the program's small fixed windows.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win/layout.h"
#include "win/unique_handle.h"

namespace tovrek::testing {

// A new empty folder under %TEMP%. Process ids come round again quickly under Wine: a GUID keeps every test's
// folder its own.
inline std::filesystem::path FreshFolder(const std::wstring& prefix) {
  GUID guid{};
  ::CoCreateGuid(&guid);
  wchar_t name[64]{};
  ::StringFromGUID2(guid, name, 64);
  auto folder = std::filesystem::temp_directory_path() / (prefix + name);
  std::filesystem::create_directories(folder);
  return folder;
}

// The colour of the pixel at (x, y) as `window` draws its client area when asked to print it.
inline COLORREF PrintedPixel(HWND window, int x, int y) {
  RECT client{};
  ::GetClientRect(window, &client);
  HDC screen = ::GetDC(nullptr);
  win::UniqueBitmap canvas(::CreateCompatibleBitmap(screen, client.right, client.bottom));
  ::ReleaseDC(nullptr, screen);
  win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  win::ScopedSelect select(dc.get(), canvas.get());
  ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT | PRF_ERASEBKGND);
  return ::GetPixel(dc.get(), x, y);
}

// A small fixed window without an owner: a close box, no minimise or maximise box, no sizing border, its client
// area `widthTwips` x `heightTwips` at its DPI, centred on the work area of its monitor.
inline void ExpectFixedCentredWindow(HWND window, int widthTwips, int heightTwips) {
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(nullptr, ::GetWindow(window, GW_OWNER));
  const UINT dpi = win::DpiOf(window);
  RECT client{};
  ::GetClientRect(window, &client);
  EXPECT_EQ(win::TwipsToPixels(widthTwips, dpi), client.right);
  EXPECT_EQ(win::TwipsToPixels(heightTwips, dpi), client.bottom);
  RECT frame{};
  ::GetWindowRect(window, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_NEAR((monitor.rcWork.left + monitor.rcWork.right) / 2.0, (frame.left + frame.right) / 2.0, 1.0);
  EXPECT_NEAR((monitor.rcWork.top + monitor.rcWork.bottom) / 2.0, (frame.top + frame.bottom) / 2.0, 1.0);
}

}  // namespace tovrek::testing
