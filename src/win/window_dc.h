#pragma once
// A window's device context for one scope, and what is measured on one.
#include <windows.h>

#include <string_view>

namespace tovrek::win {

// GetDC and ReleaseDC for one scope; the screen's context for a null window.
class WindowDc {
 public:
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The width and height `text` takes on one line in `font` (the system's GUI font when null), measured on
// `window`'s device context.
SIZE TextExtent(HWND window, HFONT font, std::wstring_view text);

// The screen's dots per inch across.
int ScreenDpi();

}  // namespace tovrek::win
