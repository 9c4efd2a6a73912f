#pragma once
// The fonts of the program's windows, shared.
#include <windows.h>

namespace tovrek::win {

// Fonts are sized in points at the window's DPI.
struct FontArgs {
  const wchar_t* face = L"宋体";
  double points = 9.0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};
// The font for `args` at `dpi`, made on first use and shared by every window that asks for the same one; it
// lives as long as the program.
HFONT SharedFont(const FontArgs& args, UINT dpi);

}  // namespace tovrek::win
