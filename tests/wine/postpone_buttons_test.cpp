// The warning's "推迟10分钟" and the reminder's "10分钟后再提醒" as real windows: where they stand, and real clicks
// and keys on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "win/controls.h"
#include "win/layout.h"
#include "wine/fakes.h"
#include "wine/real_input.h"
#include "wine/window_checks.h"

namespace tovrek {
namespace {

using scheduler::ReminderWindow;
using scheduler::SelfClosingWindow;
using scheduler::WarningWindow;

// Shows the warning and reminder windows directly, with no task behind them, and checks their
// buttons. Each test calls Show first and takes the window handle after it, then looks up controls
// by id. The layout tests convert design units to pixels at the window's DPI and compare places,
// captions and the default button; the input test sends real clicks and keys. The fixture's
// callbacks only count, so the counters tell which button a press reached.
HWND Item(HWND window, int id) { return ::GetDlgItem(window, id); }

// IntersectRect returns FALSE for an empty intersection, and right and bottom edges are exclusive,
// so touching is not overlapping: {0,0,10,10} and {10,0,20,10} only share an edge and give false.
bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return ::IntersectRect(&both, &a, &b) != FALSE;
}

// The caption of `button` fits inside its borders.
void ExpectCaptionFits(HWND button) {
  RECT client{};
  ::GetClientRect(button, &client);
  // Taken off twice, once for each side: if SM_CXEDGE is 2, border is 4 and 8 pixels come off the
  // width. The height check uses the same value.
  const int border = 2 * ::GetSystemMetrics(SM_CXEDGE);
  // Only the width matters going in. DT_CALCRECT draws nothing: it extends the bottom to hold the
  // wrapped lines and changes the right edge when a single line or a long word needs it, which is
  // why both edges are checked afterwards.
  RECT text{0, 0, client.right - 2 * border, 0};
  const std::wstring caption = win::WindowText(button);
  const HDC dc = ::GetDC(button);
  // A fresh DC holds the system font, so the button's own font is selected or the caption would be
  // measured in the wrong one; the old font goes back before the DC is released.
  const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)));
  const UINT breaks = (::GetWindowLongPtrW(button, GWL_STYLE) & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  ::DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_CENTER | breaks);
  ::SelectObject(dc, old);
  ::ReleaseDC(button, dc);
  EXPECT_LE(text.right, client.right - 2 * border) << "as wide as its caption";
  EXPECT_LE(text.bottom, client.bottom - 2 * border) << "as tall as its caption's lines";
}

// The new button `id` stands inside the window, apart from each of `others`.
void ExpectApartAndInside(HWND window, int id, const std::vector<int>& others) {
  RECT client{};
  ::GetClientRect(window, &client);
  const RECT place = testing::RectInParent(Item(window, id));
  EXPECT_GE(place.left, 0);
  EXPECT_GE(place.top, 0);
  EXPECT_LE(place.right, client.right);
  EXPECT_LE(place.bottom, client.bottom);
  for (const int other : others) {
    EXPECT_FALSE(Overlap(place, testing::RectInParent(Item(window, other)))) << "apart from " << other;
  }
}

class PostponeButtonsTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::PumpPending(); }
  // Declared before the windows, so the counters are initialised before the callbacks that raise
  // them and outlive both windows. gtest builds a new fixture for each test, so they start at 0.
  int cancels = 0, postpones = 0, remindAgains = 0;
  WarningWindow shut{nullptr, nullptr, [this] { ++cancels; }, [this] { ++postpones; }};
  ReminderWindow tx{nullptr, nullptr, [this] { ++remindAgains; }};
};

TEST_F(PostponeButtonsTest, TheWarningsNewButtonStandsAboveCloseAndTheOthersWhereTheyStood) {
  shut.Show(L"关闭计算机");
  const HWND window = shut.hwnd();
  const UINT dpi = win::DpiOf(window);
  struct Row {
    int id;
    const wchar_t* caption;
    win::Place place;
  };
  // Places are left, top, width and height in design units. The postpone button ends at 15 + 330 =
  // 345, just above the text label at 360, and starts at 2520, right of the countdown's end at 120
  // + 2340 = 2460.
  const Row rows[] = {
      {SelfClosingWindow::kCountdownLabel, L"", {120, 120, 2340, 255}},
      {SelfClosingWindow::kTextLabel, L"您的计算机将在30秒后关闭计算机", {120, 360, 4095, 495}},
      {SelfClosingWindow::kCancelTaskButton, L"取消任务", {360, 1080, 1455, 375}},
      {SelfClosingWindow::kCloseButton, L"关闭", {2520, 1080, 1455, 375}},
      {SelfClosingWindow::kPostponeButton, L"推迟10分钟", {2520, 15, 1455, 330}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(row.caption, win::WindowText(Item(window, row.id)));
    testing::ExpectStandsAt(Item(window, row.id), testing::PixelRect(row.place, dpi));
  }
  testing::ExpectFixedCentredWindow(window, 4335, 1560);
  ExpectApartAndInside(window, SelfClosingWindow::kPostponeButton,
                       {SelfClosingWindow::kCountdownLabel, SelfClosingWindow::kTextLabel,
                        SelfClosingWindow::kCancelTaskButton, SelfClosingWindow::kCloseButton});
  ExpectCaptionFits(Item(window, SelfClosingWindow::kPostponeButton));
  EXPECT_TRUE(win::IsPushButton(Item(window, SelfClosingWindow::kPostponeButton)));
  EXPECT_EQ(MAKELRESULT(SelfClosingWindow::kCancelTaskButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0))
      << "Enter still cancels";
}

TEST_F(PostponeButtonsTest, TheRemindersNewButtonStandsRightOfCloseOnItsRowAndMovesDownWithIt) {
  const std::wstring texts[] = {L"下午三点开会", std::wstring(84, L'长')};  // a short text, and one that grows it
  for (const std::wstring& text : texts) {
    SCOPED_TRACE(text.size());
    tx.Show(text);
    const HWND window = tx.hwnd();
    const UINT dpi = win::DpiOf(window);
    const HWND close = Item(window, SelfClosingWindow::kCloseButton);
    const HWND again = Item(window, SelfClosingWindow::kRemindAgainButton);
    EXPECT_EQ(L"10分钟后再提醒", win::WindowText(again));
    const RECT closePlace = testing::RectInParent(close);
    const RECT designed = testing::PixelRect({1680, 1200, 1935, 375}, dpi);
    // How far the close button moved below its designed top. The new button must move by the same
    // amount, so its expected place is the designed one shifted down by this.
    const int grown = closePlace.top - designed.top;
    EXPECT_EQ(designed.left, closePlace.left);
    RECT expected = testing::PixelRect(ReminderWindow::kRemindAgainPlace, dpi);
    ::OffsetRect(&expected, 0, grown);
    testing::ExpectStandsAt(again, expected);
    if (text.size() > 10) {
      EXPECT_GT(grown, 0) << "a long text grows the window";
    }
    ExpectApartAndInside(
        window, SelfClosingWindow::kRemindAgainButton,
        {SelfClosingWindow::kCountdownLabel, SelfClosingWindow::kTextLabel, SelfClosingWindow::kCloseButton});
    ExpectCaptionFits(again);
    EXPECT_EQ(MAKELRESULT(SelfClosingWindow::kCloseButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0))
        << "Enter still closes";
    ::SendMessageW(window, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(0, remindAgains) << "closing is not reminding again";
}

// Each way a user presses the new button: a click, Tab to it and Enter or Space; Escape never presses it.
TEST_F(PostponeButtonsTest, AClickOrTabThenEnterOrSpacePressesEitherNewButtonOnce) {
  enum class Way { Click, TabEnter, TabSpace, ShiftTabSpace, Escape };
  struct Row {
    const char* name;
    bool warning;
    Way way;
  };
  const Row rows[] = {
      {"warning: click", true, Way::Click},
      {"warning: Tab, Enter", true, Way::TabEnter},
      {"warning: Tab, Space", true, Way::TabSpace},
      {"warning: from 关闭 back with Shift+Tab, Space", true, Way::ShiftTabSpace},
      {"warning: Escape", true, Way::Escape},
      {"reminder: click", false, Way::Click},
      {"reminder: Tab, Enter", false, Way::TabEnter},
      {"reminder: Tab, Space", false, Way::TabSpace},
      {"reminder: Escape", false, Way::Escape},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The cast gives both branches the common base type; without it the conditional has two
    // different window types and does not compile.
    SelfClosingWindow& shown = row.warning ? static_cast<SelfClosingWindow&>(shut) : tx;
    if (row.warning) {
      shut.Show(L"重启计算机");
    } else {
      tx.Show(L"喝水");
    }
    const HWND window = shown.hwnd();
    const HWND button =
        Item(window, row.warning ? SelfClosingWindow::kPostponeButton : SelfClosingWindow::kRemindAgainButton);
    ASSERT_TRUE(testing::BringToFront(window));
    const int defaultButton = row.warning ? SelfClosingWindow::kCancelTaskButton : SelfClosingWindow::kCloseButton;
    // Tab moves on from the focused control, so the key steps below hold only if the focus starts
    // here.
    ASSERT_TRUE(testing::PumpUntil([&] { return ::GetFocus() == Item(window, defaultButton); }))
        << "the focus starts on the default button";
    switch (row.way) {
      case Way::Click:
        testing::Click(button);
        break;
      case Way::TabEnter:
      case Way::TabSpace:
        testing::PressKey(VK_TAB);
        ASSERT_TRUE(testing::PumpUntil([&] { return ::GetFocus() == button; })) << "Tab reaches it next";
        testing::PressKey(row.way == Way::TabEnter ? VK_RETURN : VK_SPACE);
        break;
      // Going back from the close button must reach the same button that Tab reaches from the
      // cancel button, so the order is cancel, postpone, close.
      case Way::ShiftTabSpace:
        ::SetFocus(Item(window, SelfClosingWindow::kCloseButton));
        testing::PressKey(VK_TAB, {VK_SHIFT});
        ASSERT_TRUE(testing::PumpUntil([&] { return ::GetFocus() == button; }));
        testing::PressKey(VK_SPACE);
        break;
      case Way::Escape:
        testing::PressKey(VK_ESCAPE);
        break;
    }
    ASSERT_TRUE(testing::PumpUntil([&] { return !shown.IsOpen(); }, 3000)) << "the window closes";
    // For "warning: Tab, Enter" this is 1, so postpones must be 1 and remindAgains 0; for either
    // Escape row both must be 0.
    const int pressed = row.way == Way::Escape ? 0 : 1;
    EXPECT_EQ(row.warning ? pressed : 0, postpones);
    EXPECT_EQ(row.warning ? 0 : pressed, remindAgains);
    EXPECT_EQ(0, cancels);
    // All rows share one fixture, so the counts are cleared for the next row. cancels needs no
    // reset because it is expected to stay 0.
    postpones = remindAgains = 0;
  }
}

}  // namespace
}  // namespace tovrek
