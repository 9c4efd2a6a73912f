// Labels on a real window: a new text or colour reaches the screen at once, before any message is handled (the
// clock's labels change every second and do not wait for a paint cycle); a label changed while hidden, its panel's
// backdrop let go, shows its latest text on that backdrop when it shows again; once the panel's drawn backdrop
// has gone unused and is let go, a label that changes often repaints from the piece behind it it kept, and cuts
// it again when the backdrop changes; any other label lets its piece go too and cuts it again when it repaints. The
// screen is read through the label's own device context.
#include <windows.h>

#include <gtest/gtest.h>

#include "win/controls.h"
#include "win/layout.h"
#include "win/unique_handle.h"
#include "win/window_dc.h"
#include "wine/fakes.h"

namespace tovrek {
namespace {

using namespace testing;
using win::Place;

constexpr wchar_t kHostClass[] = L"Tovrek.LabelTestHost";

// How many pixels of `colour` the label shows on the screen now.
int PixelsOnScreen(HWND label, COLORREF colour) {
  RECT client{};
  ::GetClientRect(label, &client);
  const win::WindowDc dc(label);
  int count = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) count += ::GetPixel(dc.get(), x, y) == colour;
  return count;
}

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kHostClass;
    ::RegisterClassExW(&windowClass);
    host_.reset(::CreateWindowExW(0, kHostClass, L"labels", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN, 100, 100, 400,
                                  200, nullptr, nullptr, windowClass.hInstance, nullptr));
    ASSERT_TRUE(host_);
    HWND panel = win::CreatePanel(host_.get(), Place{0, 0, 5000, 2000}, 1, win::Backdrop{.fill = win::kWhite});
    label_ = win::CreateLabel(panel, L"", Place{240, 240, 2400, 855}, 2,
                              win::SharedFont({.face = L"Arial", .points = 36, .bold = true}, win::DpiOf(panel)),
                              {.colour = win::kRed, .changesOften = true});
    ::ShowWindow(host_.get(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(host_.get());
    PumpPending();
  }
  void TearDown() override {
    host_.reset();
    PumpPending();
  }

  win::UniqueWindow host_;
  HWND label_ = nullptr;
};

TEST_F(LabelTest, ANewTextOrColourReachesTheScreenBeforeAnyMessageIsHandled) {
  ASSERT_EQ(0, PixelsOnScreen(label_, win::kRed));

  ::SetWindowTextW(label_, L"88");
  const int red = PixelsOnScreen(label_, win::kRed);
  EXPECT_GT(red, 100);

  win::SetLabelColour(label_, win::kBlue);
  EXPECT_EQ(0, PixelsOnScreen(label_, win::kRed));
  EXPECT_EQ(red, PixelsOnScreen(label_, win::kBlue));

  ::SetWindowTextW(label_, L"");
  EXPECT_EQ(0, PixelsOnScreen(label_, win::kBlue));
  EXPECT_GT(PixelsOnScreen(label_, win::kWhite), 1000);
}

TEST_F(LabelTest, ALabelChangedWhileHiddenShowsItsLatestTextWhenShown) {
  ::SetWindowTextW(label_, L"1");
  const int redOfOne = PixelsOnScreen(label_, win::kRed);
  const int whiteOfOne = PixelsOnScreen(label_, win::kWhite);
  ::SetWindowTextW(label_, L"88");
  ASSERT_GT(PixelsOnScreen(label_, win::kRed), redOfOne);
  ::ShowWindow(host_.get(), SW_HIDE);
  ::SetWindowTextW(label_, L"1");
  // A hidden window lets its panels' drawn backdrops go; showing draws them again.
  win::DropPanelBackdrops(host_.get());
  ::ShowWindow(host_.get(), SW_SHOWNOACTIVATE);
  ::UpdateWindow(host_.get());
  PumpPending();
  EXPECT_EQ(redOfOne, PixelsOnScreen(label_, win::kRed));
  EXPECT_EQ(whiteOfOne, PixelsOnScreen(label_, win::kWhite));
}

TEST_F(LabelTest, ALabelRepaintsFromThePieceBehindItOnceThePanelsBackdropIsLetGo) {
  const HWND panel = ::GetParent(label_);
  // Changed below as the panel's owner would change it.
  auto* backdrop = const_cast<win::Backdrop*>(win::BackdropOf(panel));
  ASSERT_NE(nullptr, backdrop);
  ::SetWindowTextW(label_, L"88");
  const int red = PixelsOnScreen(label_, win::kRed), white = PixelsOnScreen(label_, win::kWhite);
  ASSERT_TRUE(backdrop->cache.bitmap);

  // Unused for a whole round of the clock, the drawn backdrop goes; the label repaints without it.
  win::DropIdleBackdrops();
  win::DropIdleBackdrops();
  ASSERT_FALSE(backdrop->cache.bitmap);
  ::SetWindowTextW(label_, L"1");
  ::SetWindowTextW(label_, L"88");
  EXPECT_EQ(red, PixelsOnScreen(label_, win::kRed));
  EXPECT_EQ(white, PixelsOnScreen(label_, win::kWhite));
  EXPECT_FALSE(backdrop->cache.bitmap);

  // A backdrop that changes is cut again.
  backdrop->fill = win::kBlue;
  backdrop->DropCache();
  ::SetWindowTextW(label_, L"1");
  EXPECT_EQ(0, PixelsOnScreen(label_, win::kWhite));
  EXPECT_GT(PixelsOnScreen(label_, win::kBlue), white);
}

TEST_F(LabelTest, ALabelThatSeldomChangesLetsItsPieceGoAndCutsItAgainWhenItRepaints) {
  const HWND panel = ::GetParent(label_);
  const auto* backdrop = win::BackdropOf(panel);
  ASSERT_NE(nullptr, backdrop);
  const HWND caption = win::CreateLabel(
      panel, L"88", Place{240, 1200, 2400, 855}, 3,
      win::SharedFont({.face = L"Arial", .points = 36, .bold = true}, win::DpiOf(panel)), {.colour = win::kRed});
  ::UpdateWindow(panel);
  const int red = PixelsOnScreen(caption, win::kRed), white = PixelsOnScreen(caption, win::kWhite);
  ASSERT_GT(red, 0);

  // A whole round of the clock without a paint: the backdrop and the caption's piece go.
  win::DropIdleBackdrops();
  win::DropIdleBackdrops();
  ASSERT_FALSE(backdrop->cache.bitmap);
  // Changed again, it shows the same on the backdrop drawn anew.
  ::SetWindowTextW(caption, L"1");
  ::SetWindowTextW(caption, L"88");
  EXPECT_TRUE(backdrop->cache.bitmap) << "the caption cut its piece again";
  EXPECT_EQ(red, PixelsOnScreen(caption, win::kRed));
  EXPECT_EQ(white, PixelsOnScreen(caption, win::kWhite));
}

}  // namespace
}  // namespace tovrek
