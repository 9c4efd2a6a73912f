#pragma once
// Places are given in twips (1/1440 inch) and turned into pixels at the window's DPI in one place.
#include <windows.h>

namespace tovrek::win {

struct Place {  // left, top, width, height in twips
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

inline constexpr int kTwipsPerInch = 1440;

inline int TwipsToPixels(int twips, UINT dpi) { return ::MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch); }

inline RECT PlaceToRect(const Place& place, UINT dpi) {
  const int left = TwipsToPixels(place.left, dpi);
  const int top = TwipsToPixels(place.top, dpi);
  return RECT{left, top, left + TwipsToPixels(place.width, dpi), top + TwipsToPixels(place.height, dpi)};
}

// The DPI a window is laid out at (the system DPI for this system-aware program).
UINT DpiOf(HWND window);

// Sizes a top-level window so that its client area is width x height twips and centres it on its monitor's work area.
void SizeClientAndCentre(HWND window, int widthTwips, int heightTwips);

}  // namespace tovrek::win
