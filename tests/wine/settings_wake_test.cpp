// The settings window's "唤醒计算机执行任务": where it stands, what it opens with, real clicks and keys, and what a
// close writes of it.
#include <gtest/gtest.h>

#include <string>

#include "config/config_file.h"
#include "config/settings_win.h"
#include "memory_file_store.h"
#include "settings/settings_window_win.h"
#include "win/controls.h"
#include "win/layout.h"
#include "wine/fakes.h"
#include "wine/real_input.h"
#include "wine/window_checks.h"

namespace tovrek {
namespace {

using settings::SettingsWindow;

constexpr wchar_t kConfig[] = L"C:\\wake-test\\配置.ini";

class SettingsWakeTest : public ::testing::Test {
 protected:
  // The window goes first, while the settings, dialogs and registry it was given by reference are
  // still there; the messages its end leaves behind are then handled before the next test starts.
  void TearDown() override {
    window_.reset();
    testing::PumpUntilQuiet(50, 500);
  }
  // Makes a new window over the same settings, so a test can store a value first and see what the
  // window opens with. The window is brought to the front because the tests use real clicks and
  // keys.
  void Open() {
    window_ = std::make_unique<SettingsWindow>(settings::SettingsServices{.config = config_,
                                                                          .dialogs = dialogs_,
                                                                          .registry = registry_,
                                                                          .exePath = L"C:\\a\\Tovrek2010.exe",
                                                                          .icon = ::LoadIconW(nullptr, IDI_APPLICATION),
                                                                          .previewTransparency = [](int) {},
                                                                          .written = [this] { ++written_; }});
    window_->Show();
    ASSERT_TRUE(testing::BringToFront(window_->hwnd()));
  }
  // The control is looked up at each call, so after a second Open this answers with the new
  // window's box. It needs an Open before it.
  HWND Box() const { return window_->Control(SettingsWindow::kWakeBox); }
  int Check() const { return static_cast<int>(::SendMessageW(Box(), BM_GETCHECK, 0, 0)); }
  // The close box, clicked; the window writes as it closes.
  void CloseWithItsBox() {
    // A real click arrives through the input queue, so messages are pumped until the window
    // reports that it has closed. What it wrote may be read only after that.
    testing::ClickAt(testing::CloseBoxOf(window_->hwnd()));
    ASSERT_TRUE(testing::PumpUntil([&] { return !window_->IsOpen(); }));
  }
  // The default "(none)" keeps a missing key apart from a stored "0", which both mean off.
  std::string Stored() const { return config_.ReadSetting("FormSet", "WakeForTask", "(none)"); }

  fakes::MemoryFileStore store_;
  // Built on `store_`, so it must stay declared after it.
  config::ConfigFile config_{kConfig, store_};
  testing::FakeDialogs dialogs_;
  testing::RefusableRunRegistry registry_;
  std::unique_ptr<SettingsWindow> window_;
  int written_ = 0;  // the window's word that it has written its values
};

// Besides its place, the box must fit within the client width and touch no other control's area,
// so a control moved later into the same space is caught here.
TEST_F(SettingsWakeTest, StandsBesideTheWarningsBoxInTheFreeSpace) {
  Open();
  const HWND window = window_->hwnd();
  EXPECT_EQ(L"唤醒计算机执行任务", win::WindowText(Box()));
  testing::ExpectStandsAt(Box(), testing::PixelRect({2400, 840, 2040, 255}, win::DpiOf(window)));
  const RECT box = testing::RectInParent(Box());
  RECT client{};
  ::GetClientRect(window, &client);
  EXPECT_LE(box.right, client.right);
  // Walks the ids from the first to the last of this range, so a control whose id lies outside it
  // is not compared. Ids without a control are skipped, as is the box itself, which would overlap
  // itself.
  for (int id = SettingsWindow::kStartWithWindowsBox; id <= SettingsWindow::kSaveButton; ++id) {
    const HWND other = window_->Control(id);
    if (!other || other == Box()) continue;
    RECT both{}, place = testing::RectInParent(other);
    // IntersectRect answers FALSE for rectangles that only share an edge: one ending at x = 160
    // and one starting there count as apart.
    EXPECT_FALSE(::IntersectRect(&both, &box, &place)) << "apart from control " << id;
  }
  EXPECT_EQ(BST_UNCHECKED, Check()) << "off by default";
  EXPECT_FALSE(config::ReadWakeForTask(config_));
}

// The rows cross what is stored with whether the box is clicked. The first matters most: an
// untouched box with no key behind it must leave the file without one, while a stored "0" stays as
// it is.
TEST_F(SettingsWakeTest, OpensWithTheStoredValueAndACloseWritesItOnlyOnceItMatters) {
  struct Row {
    const char* name;
    const char* stored;  // nullptr: no such key
    int shown;
    bool click;
    const char* written;  // after a close with the close box
  };
  const Row rows[] = {
      {"never set, left alone: the file gets no key", nullptr, BST_UNCHECKED, false, "(none)"},
      {"never set, ticked", nullptr, BST_UNCHECKED, true, "1"},
      {"on, cleared", "1", BST_CHECKED, true, "0"},
      {"off, left alone", "0", BST_UNCHECKED, false, "0"},
      {"on, left alone", "1", BST_CHECKED, false, "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fixture is shared by all rows, so what the row before wrote is cleared; otherwise the
    // "never set" rows would find a key.
    store_.files.clear();
    if (row.stored) config_.WriteSetting("FormSet", "WakeForTask", row.stored);
    Open();
    EXPECT_EQ(row.shown, Check());
    if (row.click) {
      // The click takes effect only once its messages are pumped. Closing before the mark has
      // changed could write the old value.
      const int before = Check();
      testing::Click(Box());
      ASSERT_TRUE(testing::PumpUntil([&] { return Check() != before; }));
    }
    // `written_` adds up over the rows, so the difference is checked: one report for each close,
    // also in the rows where nothing was changed.
    const int before = written_;
    CloseWithItsBox();
    EXPECT_EQ(before + 1, written_) << "the program hears of the close, to follow the box";
    EXPECT_EQ(row.written, Stored());
    // Only "1" reads as on; both "0" and the missing key must read as off.
    EXPECT_EQ(std::string(row.written) == "1", config::ReadWakeForTask(config_));
  }
}

// Checks the tab order on both sides of the box: it follows the warning's box and comes before the
// picture caption. Each key's effect is awaited before the next key is pressed, since Space would
// otherwise go to the control that still has the focus. The close by Escape must store the tick
// just as the close box does.
TEST_F(SettingsWakeTest, TabFromTheWarningsBoxReachesItAndSpaceTicksIt) {
  Open();
  ::SetFocus(window_->Control(SettingsWindow::kWarningBox));
  testing::PressKey(VK_TAB);
  ASSERT_TRUE(testing::PumpUntil([&] { return ::GetFocus() == Box(); }));
  testing::PressKey(VK_SPACE);
  ASSERT_TRUE(testing::PumpUntil([&] { return Check() == BST_CHECKED; }));
  testing::PressKey(VK_TAB);
  EXPECT_TRUE(testing::PumpUntil([&] { return ::GetFocus() == window_->Control(SettingsWindow::kPictureCaption); }));
  testing::PressKey(VK_ESCAPE);  // closes as the close box does: what was edited is kept
  ASSERT_TRUE(testing::PumpUntil([&] { return !window_->IsOpen(); }));
  EXPECT_EQ("1", Stored());
}

}  // namespace
}  // namespace tovrek
