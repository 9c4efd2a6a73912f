// A backdrop's picture, drawn on the window's canvas, shows exactly the pixels the system's own smoothing
// stretch gives for that picture, whether the picture comes in the canvas's 32-bit format or another (the
// background picture is an 8-bit one, which the backdrop converts before stretching).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "resource_ids.h"
#include "win/backdrop.h"
#include "win/picture.h"
#include "win/unique_handle.h"

namespace tovrek {
namespace {

struct Canvas {
  void* pixels = nullptr;  // before the bitmap, which sets it
  win::UniqueBitmap bitmap;
  int width = 0, height = 0;
  Canvas(int w, int h) : bitmap(win::MakeCanvasBitmap(w, h, &pixels)), width(w), height(h) {}
  bool Same(const Canvas& other) const {
    return std::memcmp(pixels, other.pixels, static_cast<size_t>(width) * height * 4) == 0;
  }
};

// The system's own stretch of `picture` over the whole canvas, in the backdrop's smoothing mode.
Canvas SystemStretch(HBITMAP picture, int width, int height) {
  Canvas canvas(width, height);
  BITMAP info{};
  ::GetObjectW(picture, sizeof info, &info);
  const win::UniqueMemoryDc target(::CreateCompatibleDC(nullptr)), source(::CreateCompatibleDC(nullptr));
  win::ScopedSelect selectCanvas(target.get(), canvas.bitmap.get());
  win::ScopedSelect selectPicture(source.get(), picture);
  ::SetStretchBltMode(target.get(), HALFTONE);
  ::StretchBlt(target.get(), 0, 0, width, height, source.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  return canvas;
}

// The backdrop of a window whose client area is `width` x `height`, painted on a canvas of that size.
Canvas BackdropPaint(HBITMAP picture, int width, int height) {
  Canvas canvas(width, height);
  const win::UniqueWindow window(::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, width, height,
                                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
  const win::UniqueMemoryDc target(::CreateCompatibleDC(nullptr));
  win::ScopedSelect selectCanvas(target.get(), canvas.bitmap.get());
  const win::Backdrop backdrop{.picture = picture};
  backdrop.Paint(window.get(), target.get());
  return canvas;
}

TEST(Backdrop, ThePictureShowsTheSystemsStretchOfItInAnyFormat) {
  const win::UniqueBitmap background = win::LoadBitmapResource(IDR_BACKGROUND);
  ASSERT_TRUE(background);
  BITMAP info{};
  ::GetObjectW(background.get(), sizeof info, &info);
  ASSERT_EQ(8, info.bmBitsPixel) << "the background picture comes in 256 colours";
  // The same picture in 32 bits, as a decoded JPEG comes.
  Canvas wide(info.bmWidth, info.bmHeight);
  {
    const win::UniqueMemoryDc target(::CreateCompatibleDC(nullptr)), source(::CreateCompatibleDC(nullptr));
    win::ScopedSelect selectWide(target.get(), wide.bitmap.get());
    win::ScopedSelect selectBackground(source.get(), background.get());
    ::BitBlt(target.get(), 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY);
  }
  const struct {
    const char* name;
    HBITMAP picture;
    int width, height;
  } rows[] = {
      {"8-bit picture, the main window at 96 DPI", background.get(), 524, 283},
      {"8-bit picture, the clock panel at 96 DPI", background.get(), 393, 241},
      {"8-bit picture, the main window at 144 DPI", background.get(), 786, 425},
      {"32-bit picture, the main window", wide.bitmap.get(), 524, 283},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Canvas expected = SystemStretch(row.picture, row.width, row.height);
    const Canvas painted = BackdropPaint(row.picture, row.width, row.height);
    ASSERT_TRUE(expected.pixels && painted.pixels);
    EXPECT_TRUE(painted.Same(expected));
  }
}

}  // namespace
}  // namespace tovrek
