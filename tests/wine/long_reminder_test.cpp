// The reminder window with the longest text a task may carry (253 bytes in the settings file's code page): the
// whole text shows, the window growing downward within the work area; a short text keeps the window as it is
// made. Run at 96 DPI and, in the second layout run, at 144.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "fakes.h"
#include "real_input.h"
#include "resource_ids.h"
#include "scheduler/reminder_window_win.h"
#include "win/controls.h"
#include "win/label.h"
#include "win/layout.h"
#include "win/picture.h"
#include "win/text.h"
#include "window_checks.h"

namespace tovrek::testing {
namespace {

using scheduler::ReminderWindow;

RECT ClientPlace(HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}
// The height `label`'s text takes wrapped in `font` inside the label's border.
int WrappedHeight(HWND label, HFONT font) {
  RECT box{};
  ::GetClientRect(label, &box);
  const std::wstring text = win::WindowText(label);
  HDC dc = ::GetDC(label);
  const HGDIOBJ old = ::SelectObject(dc, font);
  RECT needed{0, 0, box.right - 4, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  return needed.bottom;
}

// `piece` again and again, then full stops, to `bytes` bytes in the settings file's code page.
std::wstring Repeated(const std::wstring& piece, size_t bytes) {
  std::wstring text;
  while (win::ToCodePage(text + piece, win::kChineseCodePage).size() <= bytes) text += piece;
  while (win::ToCodePage(text, win::kChineseCodePage).size() < bytes) text += L'.';
  return text;
}

TEST(LongReminder, ReminderShowsItsWholeTextUpTo253BytesGrowingDownward) {
  const win::UniqueBitmap background = win::LoadBitmapResource(IDR_BACKGROUND);
  struct Row {
    const char* what;
    std::wstring text;
  };
  const Row rows[] = {
      {"Chinese", Repeated(L"提醒", 253)},
      {"words", Repeated(L"call back ", 253)},
      {"one long word", std::wstring(253, L'w')},
      {"mixed", Repeated(L"下午3点 meeting，", 253)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(253u, win::ToCodePage(row.text, win::kChineseCodePage).size());
    ReminderWindow reminder(background.get(), nullptr);
    reminder.Show(row.text);
    const HWND window = reminder.hwnd();
    ASSERT_TRUE(window);
    const UINT dpi = win::DpiOf(window);
    const HWND label = ::GetDlgItem(window, ReminderWindow::kTextLabel);
    const HWND button = ::GetDlgItem(window, ReminderWindow::kCloseButton);
    EXPECT_EQ(row.text, win::WindowText(label));

    // The whole text in the label's own font, inside its border.
    const auto own = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
    EXPECT_EQ(own, win::LabelDrawnFont(label)) << "no smaller size is needed";
    RECT box{};
    ::GetClientRect(label, &box);
    EXPECT_LE(WrappedHeight(label, own), box.bottom - 2);

    // Grown downward: the label's left, top and width and the button's size as made; the button below the
    // label by the same gap; the window as wide, inside the work area.
    const RECT made = PixelRect({120, 360, 5370, 780}, dpi), madeButton = PixelRect({1680, 1200, 1935, 375}, dpi);
    const RECT place = ClientPlace(label), buttonPlace = ClientPlace(button);
    EXPECT_EQ(made.left, place.left);
    EXPECT_EQ(made.top, place.top);
    EXPECT_EQ(made.right, place.right);
    EXPECT_GT(place.bottom, made.bottom) << "the label grew";
    EXPECT_EQ(madeButton.top - made.bottom, buttonPlace.top - place.bottom);
    EXPECT_EQ(madeButton.left, buttonPlace.left);
    EXPECT_EQ(madeButton.right - madeButton.left, buttonPlace.right - buttonPlace.left);
    EXPECT_EQ(madeButton.bottom - madeButton.top, buttonPlace.bottom - buttonPlace.top);
    RECT client{}, frame{};
    ::GetClientRect(window, &client);
    ::GetWindowRect(window, &frame);
    EXPECT_EQ(PixelsAt(5565, dpi), client.right);
    EXPECT_EQ(client.bottom - buttonPlace.bottom, PixelsAt(1650, dpi) - madeButton.bottom);
    const RECT work = WorkArea(window);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.bottom, work.bottom);

    // The close button, where it now is, takes a real click.
    ASSERT_TRUE(BringToFront(window));
    Click(button);
    EXPECT_TRUE(PumpUntil([&] { return !reminder.IsOpen(); }, 3000)) << "the click closed the window";
  }
}

TEST(LongReminder, ReminderShowsItsWholeTextAndAShortOneKeepsTheWindowAsMade) {
  const win::UniqueBitmap background = win::LoadBitmapResource(IDR_BACKGROUND);
  for (const std::wstring text : {L"", L"下午三点开会", L"该喝水了，记得起来走一走"}) {
    SCOPED_TRACE(win::Narrow(text));
    ReminderWindow reminder(background.get(), nullptr);
    reminder.Show(text);
    const HWND window = reminder.hwnd();
    const UINT dpi = win::DpiOf(window);
    ExpectFixedCentredWindow(window, 5565, 1650);
    ExpectStandsAt(::GetDlgItem(window, ReminderWindow::kTextLabel), PixelRect({120, 360, 5370, 780}, dpi));
    ExpectStandsAt(::GetDlgItem(window, ReminderWindow::kCloseButton), PixelRect({1680, 1200, 1935, 375}, dpi));
  }
}

}  // namespace
}  // namespace tovrek::testing
