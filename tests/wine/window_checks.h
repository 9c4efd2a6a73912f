#pragma once
// Checks and scratch space shared by the window tests: a fresh folder per test, a window's own drawing read back
// pixel by pixel, where a control stands, and the common shape of the program's small fixed windows.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win/layout.h"
#include "win/unique_handle.h"
#include "win/window_dc.h"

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
  win::UniqueBitmap canvas(::CreateCompatibleBitmap(win::WindowDc(nullptr).get(), client.right, client.bottom));
  win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  win::ScopedSelect select(dc.get(), canvas.get());
  ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT | PRF_ERASEBKGND);
  return ::GetPixel(dc.get(), x, y);
}

// Pixels at `dpi` for a length in twips, as the program lays its windows out: MulDiv(twips, dpi, 1440), worked
// out here rather than by the program's own conversion, which is what is under test.
inline int PixelsAt(int twips, UINT dpi) { return ::MulDiv(twips, static_cast<int>(dpi), 1440); }

// A place in twips as a rectangle in pixels at `dpi`: its left and top edges, and its width and height added.
inline RECT PixelRect(const win::Place& place, UINT dpi) {
  const int left = PixelsAt(place.left, dpi);
  const int top = PixelsAt(place.top, dpi);
  return RECT{left, top, left + PixelsAt(place.width, dpi), top + PixelsAt(place.height, dpi)};
}

// A size in pixels written out by hand for each DPI the tests run at (96, and 144 for the layout's second
// prefix); any other DPI fails the check that uses it.
inline SIZE WrittenOutAt(UINT dpi, SIZE at96, SIZE at144) {
  if (dpi == 96) return at96;
  if (dpi == 144) return at144;
  ADD_FAILURE() << "no pixels are written out for " << dpi << " dpi";
  return SIZE{-1, -1};
}

// Where `control` stands in its parent's client area.
inline RECT RectInParent(HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The edges of a control's rectangle that a check compares: a drop-down list takes its height from its font, a
// label sized to its text its width.
struct Edges {
  bool right = true;
  bool bottom = true;
};

// `control` stands at `expected` (pixels, in its parent's client area): its left and top edges always, its right
// and bottom ones as `edges` says.
inline void ExpectStandsAt(HWND control, const RECT& expected, Edges edges = {}) {
  ASSERT_NE(nullptr, control);
  const RECT actual = RectInParent(control);
  EXPECT_EQ(expected.left, actual.left);
  EXPECT_EQ(expected.top, actual.top);
  if (edges.right) {
    EXPECT_EQ(expected.right, actual.right);
  }
  if (edges.bottom) {
    EXPECT_EQ(expected.bottom, actual.bottom);
  }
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
  EXPECT_EQ(PixelsAt(widthTwips, dpi), client.right);
  EXPECT_EQ(PixelsAt(heightTwips, dpi), client.bottom);
  RECT frame{};
  ::GetWindowRect(window, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_NEAR((monitor.rcWork.left + monitor.rcWork.right) / 2.0, (frame.left + frame.right) / 2.0, 1.0);
  EXPECT_NEAR((monitor.rcWork.top + monitor.rcWork.bottom) / 2.0, (frame.top + frame.bottom) / 2.0, 1.0);
}

}  // namespace tovrek::testing
