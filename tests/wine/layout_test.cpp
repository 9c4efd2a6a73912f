// Where every control of the main window stands on the screen, against its place in twips at the window's DPI.
// The same table runs in a prefix at 96 DPI and in one at 144 DPI (TOVREK_EXPECT_DPI names the DPI expected).
#include <cstdlib>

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

TEST_F(MainWindowTest, EveryControlStandsAtItsPlaceInTwipsAtTheWindowsDpi) {
  Load();
  const UINT dpi = win::DpiOf(MainHwnd());
  if (const char* expected = std::getenv("TOVREK_EXPECT_DPI")) {
    ASSERT_EQ(dpi, static_cast<UINT>(std::atoi(expected))) << "the prefix's DPI";
  }
  RECT client{};
  ::GetClientRect(MainHwnd(), &client);
  EXPECT_EQ(client.right, win::TwipsToPixels(7860, dpi));
  EXPECT_EQ(client.bottom, win::TwipsToPixels(4245, dpi));

  const HWND parents[] = {MainHwnd(), Control(ids::kClockPanel), Control(panel_ids::kTaskPanel)};
  for (const Placed& row : kMainWindowLayout) {
    SCOPED_TRACE(::testing::Message() << "control " << row.id << " at " << dpi << " dpi");
    HWND parent = parents[static_cast<int>(row.parent)];
    HWND control = ::GetDlgItem(parent, row.id);
    ASSERT_TRUE(control);
    RECT actual{};
    ::GetWindowRect(control, &actual);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&actual), 2);
    const RECT expected = win::PlaceToRect({row.place.left, row.place.top, row.place.width,
                                            row.place.height < 0 ? 0 : row.place.height}, dpi);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    if (row.place.height >= 0) {
      EXPECT_EQ(actual.bottom, expected.bottom);
    }
  }
}

}  // namespace
}  // namespace tovrek::testing
