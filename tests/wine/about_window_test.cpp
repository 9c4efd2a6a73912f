// The about window as a real window: its texts and places, the link's colours on real mouse moves,
// and the link opening the product website by mouse and by keyboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/about_window_win.h"
#include "app/product.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/text.h"
#include "wine/fakes.h"
#include "wine/window_checks.h"
#include "wine/real_input.h"

namespace tovrek {
namespace {

using app::AboutWindow;
using namespace testing;

const std::wstring kWebsite = win::Widen(app::kProductWebsite);

class AboutWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    about_.reset();
    PumpUntilQuiet(50, 500);
  }
  HWND Open() {
    about_->Show();
    EXPECT_TRUE(about_->IsOpen());
    EXPECT_TRUE(BringToFront(about_->hwnd()));
    return about_->hwnd();
  }
  HWND Control(int id) const { return about_->Control(id); }
  HWND Link() const { return Control(AboutWindow::kWebsiteLink); }
  COLORREF LinkColour() const { return win::LabelColour(Link()); }
  // A point of the window's bare surface: left of the title, above the first line.
  POINT Surface() const { return ScreenPoint(about_->hwnd(), {4, 4}); }
  bool WaitLinkColour(COLORREF colour) {
    return PumpUntil([&] { return LinkColour() == colour; });
  }

  FakeLauncher launcher_;
  std::unique_ptr<AboutWindow> about_ =
      std::make_unique<AboutWindow>(launcher_, nullptr, ::LoadIconW(nullptr, IDI_APPLICATION));
};

// The font a control was given: face, height in pixels, weight.
LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

TEST_F(AboutWindowTest, ShowsItsTextsWhereTheyBelong) {
  const HWND window = Open();
  EXPECT_EQ(L"关于本软件", win::WindowText(window));
  EXPECT_EQ(static_cast<int>(win::SkinStyle::Other), win::SkinStyleOf(window));
  ExpectFixedCentredWindow(window, 4590, 2535);
  const UINT dpi = win::DpiOf(window);
  RECT client{};
  ::GetClientRect(window, &client);

  struct Row {
    int id;
    std::wstring text;
    win::Place place;  // width 0: the label takes its text's size
    COLORREF colour;
  };
  const Row rows[] = {
      {AboutWindow::kTitleLabel, L"Tovrek2010", {240, 240, 2805, 360}, RGB(0, 0, 192)},
      {AboutWindow::kVersionLabel, L"V 2.1", {3000, 360, 735, 255}, win::kBlack},
      {AboutWindow::kDescriptionLabel,
       L"本软件可以实现定时关机、定时重启、定时注销、定时打开文件、定时执行程序、定时打开网页功能。还可以实现屏幕锁定、"
       L"自动校对时间等。",
       {240, 840, 4215, 615},
       win::kBlue},
      {AboutWindow::kContactCaption, L"联系作者:", {240, 1560, 0, 0}, win::kRed},
      {AboutWindow::kEmailLabel, L"E-mail:support@tovrek.com", {240, 1800, 0, 0}, win::kBlue},
      {AboutWindow::kWebsiteLink, L"软件官网: " + kWebsite, {240, 2280, 0, 255}, win::kBlue},
      {AboutWindow::kCloseButton, L"关闭", {3120, 2040, 1335, 375}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const HWND control = Control(row.id);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(row.text, win::WindowText(control));
    ExpectStandsAt(control, PixelRect(row.place, dpi),
                   {.right = row.place.width != 0, .bottom = row.place.height != 0});
    if (!row.place.width) {
      const RECT r = RectInParent(control);
      // Sized to the whole text, which stays inside the window.
      win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
      win::ScopedSelect font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
      SIZE text{};
      ::GetTextExtentPoint32W(dc.get(), row.text.c_str(), static_cast<int>(row.text.size()), &text);
      EXPECT_EQ(text.cx, r.right - r.left);
      EXPECT_LE(r.right, client.right);
    }
    if (row.id != AboutWindow::kCloseButton) {
      EXPECT_EQ(row.colour, win::LabelColour(control));
    }
  }
  const LOGFONTW title = FontOf(Control(AboutWindow::kTitleLabel));
  EXPECT_STREQ(L"宋体", title.lfFaceName);
  EXPECT_EQ(FW_BOLD, title.lfWeight);
  EXPECT_EQ(-::MulDiv(1575, static_cast<int>(dpi), 7200), title.lfHeight);  // 15.75 pt
  const LOGFONTW version = FontOf(Control(AboutWindow::kVersionLabel));
  EXPECT_EQ(-::MulDiv(105, static_cast<int>(dpi), 720), version.lfHeight);  // 10.5 pt
  EXPECT_EQ(FW_NORMAL, version.lfWeight);

  // The two red lines across the window, over its blue-violet surface.
  EXPECT_EQ(win::kRed, PrintedPixel(window, PixelsAt(2000, dpi), PixelsAt(720, dpi)));
  EXPECT_EQ(win::kRed, PrintedPixel(window, PixelsAt(2000, dpi), PixelsAt(1440, dpi)));
  EXPECT_EQ(RGB(192, 192, 255), PrintedPixel(window, 4, 4));
}

TEST_F(AboutWindowTest, TheLinkTurnsRedUnderThePointerAndBlueOverTheSurface) {
  Open();
  ASSERT_EQ(win::kBlue, LinkColour());
  MoveMouseTo(CentreOf(Link()));
  ASSERT_TRUE(WaitLinkColour(win::kRed));
  EXPECT_EQ(::LoadCursorW(nullptr, IDC_HAND), ::GetCursor());
  // Resting on the link, or moving over another label or the button, leaves it red.
  MoveMouseTo(CentreOf(Control(AboutWindow::kDescriptionLabel)));
  MoveMouseTo(CentreOf(Control(AboutWindow::kCloseButton)));
  PumpUntilQuiet();
  EXPECT_EQ(win::kRed, LinkColour());
  MoveMouseTo(Surface());
  ASSERT_TRUE(WaitLinkColour(win::kBlue));
  EXPECT_EQ(::LoadCursorW(nullptr, IDC_ARROW), ::GetCursor());
  MoveMouseTo(CentreOf(Link()));
  EXPECT_TRUE(WaitLinkColour(win::kRed));
  EXPECT_TRUE(launcher_.addresses.empty()) << "moving is not clicking";
}

TEST_F(AboutWindowTest, EachClickOnTheLinkOpensTheWebsiteAndTheWindowStays) {
  Open();
  Click(Link());
  ASSERT_TRUE(PumpUntil([&] { return launcher_.addresses.size() == 1; }));
  Click(Link());
  ASSERT_TRUE(PumpUntil([&] { return launcher_.addresses.size() == 2; }));
  EXPECT_EQ((std::vector<std::wstring>{kWebsite, kWebsite}), launcher_.addresses);
  EXPECT_TRUE(about_->IsOpen());
  EXPECT_TRUE(launcher_.programs.empty());

  // A press that is released off the link is no click.
  const POINT link = CentreOf(Link());
  PressAndReleaseAt(link, Surface());
  PumpUntilQuiet();
  EXPECT_EQ(2u, launcher_.addresses.size());
}

TEST_F(AboutWindowTest, TabReachesTheLinkAndEnterOpensTheWebsite) {
  const HWND window = Open();
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Control(AboutWindow::kCloseButton); }));
  PressKey(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Link(); }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return launcher_.addresses.size() == 1; }));
  EXPECT_EQ(kWebsite, launcher_.addresses[0]);
  EXPECT_TRUE(about_->IsOpen());

  PressKey(VK_TAB);  // back to "关闭"; Enter there closes the window
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Control(AboutWindow::kCloseButton); }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !about_->IsOpen(); }));
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(1u, launcher_.addresses.size());
}

TEST_F(AboutWindowTest, OneWindowOnlyAndEachOpeningStartsAfresh) {
  const HWND window = Open();
  MoveMouseTo(CentreOf(Link()));
  ASSERT_TRUE(WaitLinkColour(win::kRed));
  ::ShowWindow(window, SW_HIDE);
  about_->Show();
  EXPECT_EQ(window, about_->hwnd());
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(win::kRed, LinkColour()) << "the same window, as it was";

  Click(Control(AboutWindow::kCloseButton));
  ASSERT_TRUE(PumpUntil([&] { return !about_->IsOpen(); }));
  EXPECT_FALSE(::IsWindow(window));
  MoveMouseTo({0, 0});  // off the place where the link will be
  PumpUntilQuiet();
  Open();
  EXPECT_EQ(win::kBlue, LinkColour());
  ClickAt(CloseBoxOf(about_->hwnd()));
  EXPECT_TRUE(PumpUntil([&] { return !about_->IsOpen(); }));
  Open();
  PressKey(VK_ESCAPE);  // as the close box
  EXPECT_TRUE(PumpUntil([&] { return !about_->IsOpen(); }));
  EXPECT_TRUE(launcher_.addresses.empty());
}

}  // namespace
}  // namespace tovrek
