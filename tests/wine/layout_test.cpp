// Where every control of the main window stands on the screen: against its place in twips at the window's DPI,
// and for a few of them against their pixels written out for 96 and for 144 DPI. The tests run in a prefix at
// 96 DPI and in one at 144 DPI (TOVREK_EXPECT_DPI names the DPI expected).
#include <algorithm>
#include <cstdlib>
#include <span>

#include "main_window_fixture.h"
#include "win/layout.h"

namespace tovrek::testing {
namespace {

enum class Parent { Window, ClockPanel, TaskPanel };

struct Placed {
  Parent parent;
  int id;
  win::Place place;
};

const Placed kMainWindowLayout[] = {
    // The command column and the website line.
    {Parent::Window, ids::kHide, {6120, 120, 1695, 495}},
    {Parent::Window, ids::kTaskToggle, {6120, 720, 1695, 495}},
    {Parent::Window, ids::kLock, {6120, 1320, 1695, 495}},
    {Parent::Window, ids::kTimeSync, {6120, 1920, 1695, 495}},
    {Parent::Window, ids::kSettings, {6120, 2520, 1695, 495}},
    {Parent::Window, ids::kAbout, {6120, 3120, 1695, 495}},
    {Parent::Window, ids::kQuit, {6120, 3720, 1695, 495}},
    {Parent::Window, ids::kWebsiteLabel, {120, 4005, 5895, 255}},
    {Parent::Window, ids::kClockPanel, {120, 240, 5895, 3615}},
    {Parent::Window, panel_ids::kTaskPanel, {120, 240, 5895, 3615}},
    // The clock panel.
    {Parent::ClockPanel, ids::kTodayLabel, {360, 240, 1815, 855}},
    {Parent::ClockPanel, ids::kDigit + 0, {2400, 120, 375, 735}},
    {Parent::ClockPanel, ids::kDigit + 1, {2770, 120, 375, 735}},
    {Parent::ClockPanel, ids::kColon + 0, {3120, 0, 255, 855}},
    {Parent::ClockPanel, ids::kDigit + 2, {3480, 120, 375, 735}},
    {Parent::ClockPanel, ids::kDigit + 3, {3850, 120, 375, 735}},
    {Parent::ClockPanel, ids::kColon + 1, {4200, 0, 255, 855}},
    {Parent::ClockPanel, ids::kDigit + 4, {4560, 120, 375, 735}},
    {Parent::ClockPanel, ids::kDigit + 5, {4950, 120, 375, 735}},
    {Parent::ClockPanel, ids::kWeekday, {2490, 960, 1095, 375}},
    {Parent::ClockPanel, ids::kDate + 0, {3600, 960, 375, 375}},
    {Parent::ClockPanel, ids::kDate + 3, {3960, 960, 135, 375}},
    {Parent::ClockPanel, ids::kDate + 1, {4080, 960, 375, 375}},
    {Parent::ClockPanel, ids::kDate + 4, {4440, 960, 135, 375}},
    {Parent::ClockPanel, ids::kDate + 2, {4560, 960, 735, 375}},
    {Parent::ClockPanel, ids::kRunningTime, {360, 1560, 4695, 255}},
    {Parent::ClockPanel, ids::kHintCaption, {480, 2040, 2055, 375}},
    {Parent::ClockPanel, ids::kHint, {480, 2520, 4215, 735}},
    {Parent::ClockPanel, ids::kTimeLeft, {495, 3240, 4455, 375}},
    // The task panel (drop-down lists are placed by their closed box; their height is the system's).
    {Parent::TaskPanel, panel_ids::kClockTimeOption, {600, 600, 1335, 255}},
    {Parent::TaskPanel, panel_ids::kDelayOption, {600, 1080, 1335, 300}},
    {Parent::TaskPanel, panel_ids::kDayList, {2160, 600, 855, -1}},
    {Parent::TaskPanel, panel_ids::kTimePicker, {3120, 600, 1215, 270}},
    {Parent::TaskPanel, panel_ids::kMinutesBox, {2160, 1080, 1095, 270}},
    {Parent::TaskPanel, panel_ids::kMinutesLabel, {3360, 1080, 495, 255}},
    {Parent::TaskPanel, panel_ids::kActionLabel, {600, 2160, 1575, 255}},
    {Parent::TaskPanel, panel_ids::kActionList, {2160, 2160, 2415, -1}},
    {Parent::TaskPanel, panel_ids::kNowCaption, {360, 2880, 1455, 255}},
    {Parent::TaskPanel, panel_ids::kNowLabel, {360, 3165, 5415, 255}},
    {Parent::TaskPanel, panel_ids::kArm, {4200, 3120, 1455, 375}},
};

// The DPI of the main window, which must be the one the prefix was made at (TOVREK_EXPECT_DPI, when set).
UINT ExpectedDpi(HWND window) {
  const UINT dpi = win::DpiOf(window);
  if (const char* expected = std::getenv("TOVREK_EXPECT_DPI")) {
    EXPECT_EQ(dpi, static_cast<UINT>(std::atoi(expected))) << "the prefix's DPI";
  }
  return dpi;
}

TEST_F(MainWindowTest, EveryControlStandsAtItsPlaceInTwipsAtTheWindowsDpi) {
  Load();
  const UINT dpi = ExpectedDpi(MainHwnd());
  RECT client{};
  ::GetClientRect(MainHwnd(), &client);
  EXPECT_EQ(client.right, PixelsAt(7860, dpi));
  EXPECT_EQ(client.bottom, PixelsAt(4245, dpi));

  OpenTaskPanel();
  const HWND parents[] = {MainHwnd(), Control(ids::kClockPanel), Control(panel_ids::kTaskPanel)};
  for (const Placed& row : kMainWindowLayout) {
    SCOPED_TRACE(::testing::Message() << "control " << row.id << " at " << dpi << " dpi");
    const HWND control = ::GetDlgItem(parents[static_cast<int>(row.parent)], row.id);
    ExpectStandsAt(control,
                   PixelRect({row.place.left, row.place.top, row.place.width, std::max(row.place.height, 0)}, dpi),
                   {.bottom = row.place.height >= 0});
  }
}

// A few of the places above in pixels, worked out by hand from their twips for each DPI the layout is run at: the
// left and top edges, the width and the height each rounded to the nearest pixel (a half up), the right and
// bottom edges their sums.
struct PlacedInPixels {
  Parent parent;
  int id;
  RECT pixels;  // a bottom of -1: a drop-down list's, the system's
};

const PlacedInPixels kAt96Dpi[] = {
    {Parent::Window, ids::kHide, {408, 8, 521, 41}},
    {Parent::Window, ids::kQuit, {408, 248, 521, 281}},
    {Parent::Window, ids::kWebsiteLabel, {8, 267, 401, 284}},
    {Parent::Window, ids::kClockPanel, {8, 16, 401, 257}},
    {Parent::Window, panel_ids::kTaskPanel, {8, 16, 401, 257}},
    {Parent::ClockPanel, ids::kDigit + 1, {185, 8, 210, 57}},
    {Parent::ClockPanel, ids::kRunningTime, {24, 104, 337, 121}},
    {Parent::ClockPanel, ids::kHint, {32, 168, 313, 217}},
    {Parent::ClockPanel, ids::kTimeLeft, {33, 216, 330, 241}},
    {Parent::TaskPanel, panel_ids::kDelayOption, {40, 72, 129, 92}},
    {Parent::TaskPanel, panel_ids::kActionList, {144, 144, 305, -1}},
    {Parent::TaskPanel, panel_ids::kNowLabel, {24, 211, 385, 228}},
    {Parent::TaskPanel, panel_ids::kArm, {280, 208, 377, 233}},
};

const PlacedInPixels kAt144Dpi[] = {
    {Parent::Window, ids::kHide, {612, 12, 782, 62}},
    {Parent::Window, ids::kQuit, {612, 372, 782, 422}},
    {Parent::Window, ids::kWebsiteLabel, {12, 401, 602, 427}},
    {Parent::Window, ids::kClockPanel, {12, 24, 602, 386}},
    {Parent::Window, panel_ids::kTaskPanel, {12, 24, 602, 386}},
    {Parent::ClockPanel, ids::kDigit + 1, {277, 12, 315, 86}},
    {Parent::ClockPanel, ids::kRunningTime, {36, 156, 506, 182}},
    {Parent::ClockPanel, ids::kHint, {48, 252, 470, 326}},
    {Parent::ClockPanel, ids::kTimeLeft, {50, 324, 496, 362}},
    {Parent::TaskPanel, panel_ids::kDelayOption, {60, 108, 194, 138}},
    {Parent::TaskPanel, panel_ids::kActionList, {216, 216, 458, -1}},
    {Parent::TaskPanel, panel_ids::kNowLabel, {36, 317, 578, 343}},
    {Parent::TaskPanel, panel_ids::kArm, {420, 312, 566, 350}},
};

TEST_F(MainWindowTest, EveryControlStandsAtItsPlaceInPixelsWrittenOutForTheDpi) {
  Load();
  const UINT dpi = ExpectedDpi(MainHwnd());
  struct Table {
    UINT dpi;
    SIZE client;
    std::span<const PlacedInPixels> rows;
  };
  const Table tables[] = {{96, {524, 283}, kAt96Dpi}, {144, {786, 425}, kAt144Dpi}};
  const Table* table = nullptr;
  for (const Table& candidate : tables) {
    if (candidate.dpi == dpi) table = &candidate;
  }
  ASSERT_NE(nullptr, table) << "no pixels are written out for " << dpi << " dpi";
  RECT client{};
  ::GetClientRect(MainHwnd(), &client);
  EXPECT_EQ(client.right, table->client.cx);
  EXPECT_EQ(client.bottom, table->client.cy);

  OpenTaskPanel();
  const HWND parents[] = {MainHwnd(), Control(ids::kClockPanel), Control(panel_ids::kTaskPanel)};
  for (const PlacedInPixels& row : table->rows) {
    SCOPED_TRACE(::testing::Message() << "control " << row.id << " at " << dpi << " dpi");
    ExpectStandsAt(::GetDlgItem(parents[static_cast<int>(row.parent)], row.id), row.pixels,
                   {.bottom = row.pixels.bottom >= 0});
  }
}

}  // namespace
}  // namespace tovrek::testing
