#pragma once
// Pictures: bitmap resources the system loads as they are, and JPEG resources and picture files decoded once by
// the platform's own decoder (WIC).
#include <windows.h>

#include <string>

#include "win/unique_handle.h"

namespace tovrek::win {

// A bitmap of 32-bit pixels, rows top-down; `pixels`, when given, receives their address. The canvases are such
// bitmaps rather than screen-compatible ones: under Wine, selecting a screen-compatible bitmap into a device
// context asks the window manager for the display's settings every time, and a label selects its canvas on every
// repaint.
UniqueBitmap MakeCanvasBitmap(int width, int height, void** pixels = nullptr);
// The BITMAP resource `id` of this module as a DIB section (no decoder involved); empty on failure.
UniqueBitmap LoadBitmapResource(int id);
// Decodes the RCDATA resource `id` of this module into a 32-bit DIB section; empty on failure.
UniqueBitmap LoadJpegResource(int id);
// Decodes the picture file at `path` (JPEG, BMP, GIF, PNG or icon) the same way; empty when it is missing or
// is no picture.
UniqueBitmap LoadPictureFile(const std::wstring& path);

// COM for the calling thread, for one scope (nested scopes are counted by COM itself).
class ComScope {
 public:
  ComScope() noexcept;
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

}  // namespace tovrek::win
