// Every label of the program's windows keeps its text inside its box, in the font it is drawn in, at the DPI the
// prefix runs at (96, and 144 in the second layout run) with the fonts installed here: read from each label's
// text extent against its box, inside its border and its parent's client area, clear of the lines its parent
// draws. Where a stand-in face is taller than the face named, the text is drawn a size smaller of that face.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/hints.h"
#include "lock/lock_window_win.h"
#include "main_window_fixture.h"
#include "scheduler/countdown.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/task_texts.h"
#include "scheduler/warning_window_win.h"
#include "settings/settings_window_win.h"
#include "timesync/time_window_win.h"
#include "win/backdrop.h"
#include "win/child_classes_win.h"
#include "win/label.h"
#include "win/text.h"

namespace tovrek::testing {
namespace {

LOGFONTW FontOf(HFONT font) {
  LOGFONTW described{};
  ::GetObjectW(font, sizeof described, &described);
  return described;
}

// The rows of `parent` where its backdrop draws a line across (its lines, its rectangles' top and bottom edges),
// with the columns each spans, in the parent's client pixels.
std::vector<RECT> LinesAcross(HWND parent) {
  std::vector<RECT> lines;
  const win::Backdrop* backdrop = win::BackdropOf(parent);
  if (!backdrop) return lines;
  const UINT dpi = win::DpiOf(parent);
  for (const win::Stroke& stroke : backdrop->strokes) {
    const RECT r = PixelRect(stroke.place, dpi);
    if (stroke.kind == win::Stroke::Kind::Rectangle) {
      lines.push_back({r.left, r.top, r.right, r.top + 1});
      lines.push_back({r.left, r.bottom - 1, r.right, r.bottom});
    } else if (r.top == r.bottom) {
      lines.push_back({r.left, r.top, r.right, r.top + 1});
    }
  }
  return lines;
}

void ExpectTextInsideItsBox(HWND label) {
  const std::wstring text = win::WindowText(label);
  SCOPED_TRACE(::testing::Message() << "label " << ::GetDlgCtrlID(label) << " \"" << win::Narrow(text) << "\" at "
                                    << win::DpiOf(label) << " dpi");
  const auto own = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
  const HFONT drawn = win::LabelDrawnFont(label);
  ASSERT_NE(nullptr, drawn);
  // The same face, never larger than the label's own font.
  const LOGFONTW ownFont = FontOf(own), drawnFont = FontOf(drawn);
  EXPECT_STREQ(ownFont.lfFaceName, drawnFont.lfFaceName);
  EXPECT_EQ(ownFont.lfWeight, drawnFont.lfWeight);
  EXPECT_EQ(ownFont.lfUnderline, drawnFont.lfUnderline);
  EXPECT_LE(std::abs(drawnFont.lfHeight), std::abs(ownFont.lfHeight));

  // The box: the label's client area as far as its parent's client area shows it, inside its border.
  const HWND parent = ::GetParent(label);
  RECT box{}, parentClient{};
  ::GetClientRect(label, &box);
  ::MapWindowPoints(label, parent, reinterpret_cast<POINT*>(&box), 2);
  ::GetClientRect(parent, &parentClient);
  ASSERT_TRUE(::IntersectRect(&box, &box, &parentClient)) << "the label shows";
  const win::LabelStyle style = win::LabelStyleOf(label);
  if (style.border) ::InflateRect(&box, -2, -1);

  // The text's extent in the font it is drawn in: wrapped, as the system wraps it; on one line, from its first
  // glyph's first pixel to its last one's last (a full-width colon's blank sides may lie outside the box).
  HDC dc = ::GetDC(label);
  const HGDIOBJ old = ::SelectObject(dc, drawn);
  SIZE extent{};
  int inkLeft = 0, inkRight = 0;
  if (style.wraps) {
    RECT needed{0, 0, box.right - box.left, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    extent = {needed.right, needed.bottom};
    inkRight = extent.cx;
  } else {
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ABC first{}, last{};
    ASSERT_TRUE(::GetCharABCWidthsW(dc, text.front(), text.front(), &first));
    ASSERT_TRUE(::GetCharABCWidthsW(dc, text.back(), text.back(), &last));
    const int offset = style.centred ? ((box.right - box.left) - extent.cx) / 2 : 0;
    inkLeft = offset + first.abcA;
    inkRight = offset + extent.cx - static_cast<int>(last.abcC);
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  EXPECT_GE(inkLeft, 0) << "the text's left in its box";
  EXPECT_LE(inkRight, box.right - box.left) << "the text's right in its box";
  EXPECT_LE(extent.cy, box.bottom - box.top) << "the text's height in its box";

  // The text's rows, from the top of its box, are crossed by none of the parent's lines.
  const RECT rows{box.left, box.top, box.right, box.top + extent.cy};
  for (const RECT& line : LinesAcross(parent)) {
    RECT crossed{};
    EXPECT_FALSE(::IntersectRect(&crossed, &rows, &line))
        << "a line at " << line.top << " crosses the text's rows " << rows.top << " to " << rows.bottom;
  }
}

// A check box's caption beside its box, in the control's font.
void ExpectCaptionInsideItsCheckBox(HWND box) {
  const std::wstring text = win::WindowText(box);
  SCOPED_TRACE(::testing::Message() << "check box " << ::GetDlgCtrlID(box) << " \"" << win::Narrow(text) << "\" at "
                                    << win::DpiOf(box) << " dpi");
  RECT client{};
  ::GetClientRect(box, &client);
  HDC dc = ::GetDC(box);
  const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(box, dc);
  // The mark is as wide as the font is high (at least the system's menu check), with a gap of a quarter of it.
  const int mark = std::max<int>(::GetSystemMetrics(SM_CXMENUCHECK), extent.cy);
  EXPECT_LE(mark + mark / 4 + extent.cx, client.right) << "the caption's width beside its mark";
  EXPECT_LE(extent.cy, client.bottom) << "the caption's height";
}

// For EnumChildWindows: the labels that show a text, and the check boxes.
BOOL CALLBACK CollectLabel(HWND child, LPARAM found) {
  if (win::HasClass(child, win::kLabelClass) && ::IsWindowVisible(child) && ::GetWindowTextLengthW(child) > 0)
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
  return TRUE;
}
BOOL CALLBACK CollectCheckBox(HWND child, LPARAM found) {
  const LONG_PTR type = ::GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
  if (win::HasClass(child, L"Button") && (type == BS_3STATE || type == BS_AUTOCHECKBOX || type == BS_CHECKBOX))
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
  return TRUE;
}

// Every label with a text among `window`'s children, its panels' included.
void ExpectEveryLabelInsideItsBox(HWND window, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(window);
  std::vector<HWND> labels;
  ::EnumChildWindows(window, &CollectLabel, reinterpret_cast<LPARAM>(&labels));
  EXPECT_FALSE(labels.empty());
  for (HWND label : labels) ExpectTextInsideItsBox(label);
}

// The captions of the check boxes among `window`'s children.
void ExpectEveryCaptionBesideItsCheckBox(HWND window, const char* name) {
  SCOPED_TRACE(name);
  std::vector<HWND> boxes;
  ::EnumChildWindows(window, &CollectCheckBox, reinterpret_cast<LPARAM>(&boxes));
  EXPECT_FALSE(boxes.empty());
  for (HWND box : boxes) ExpectCaptionInsideItsCheckBox(box);
}

TEST_F(MainWindowTest, EveryLabelKeepsItsTextInsideItsBoxInTheMainWindowAndItsPanels) {
  Load();
  Tick(MainHwnd(), ids::kClockTimer);
  // Every hint of the command column, and the longest countdown line a task gives.
  for (int command = 0; command <= 6; ++command) {
    if (const std::string_view hint = app::HintFor(command); !hint.empty()) {
      Main().Clock().ShowHint(win::Widen(hint));
      ExpectTextInsideItsBox(Control(ids::kHint));
    }
  }
  Main().Clock().ShowTimeLeft(win::Widen(scheduler::CountdownText(47 * 3600 + 59 * 60 + 59)));
  ExpectEveryLabelInsideItsBox(MainHwnd(), "the main window with its clock panel");
  OpenTaskPanel();
  Tick(MainHwnd(), ids::kClockTimer);
  ExpectEveryLabelInsideItsBox(Control(panel_ids::kTaskPanel), "the task panel");
}

TEST_F(MainWindowTest, EveryLabelKeepsItsTextInsideItsBoxInTheSmallWindows) {
  Load();
  app_->About().Show();
  ExpectEveryLabelInsideItsBox(app_->About().hwnd(), "the about window");
  app_->Settings().Show();
  ExpectEveryCaptionBesideItsCheckBox(app_->Settings().hwnd(), "the settings window");
  app_->Time().Show();
  ExpectEveryLabelInsideItsBox(app_->Time().hwnd(), "the time window");

  lock::LockWindow& lock = app_->Lock();
  lock.Open();
  ExpectEveryLabelInsideItsBox(lock.hwnd(), "the lock window");
  ::SetWindowTextW(lock.Control(lock::LockWindow::kPromptLabel), lock::LockWindow::kWrongPasswordText);
  ExpectTextInsideItsBox(lock.Control(lock::LockWindow::kPromptLabel));
  lock.Unload();

  scheduler::WarningWindow warning(background_.get(), icons_.smallIcon, [] {});
  for (const wchar_t* action : {L"关闭计算机", L"重启计算机", L"注销计算机"}) {
    warning.Show(action);
    Tick(warning.hwnd(), scheduler::WarningWindow::kCloseTimer);  // the countdown line
    ExpectEveryLabelInsideItsBox(warning.hwnd(), "the warning window");
    ::DestroyWindow(warning.hwnd());
  }
  scheduler::ReminderWindow reminder(background_.get(), icons_.smallIcon);
  reminder.Show(L"下午三点开会");
  Tick(reminder.hwnd(), scheduler::ReminderWindow::kCloseTimer);
  ExpectEveryLabelInsideItsBox(reminder.hwnd(), "the reminder window");
}

}  // namespace
}  // namespace tovrek::testing
