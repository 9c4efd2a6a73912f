#pragma once
// Labels: our own small class of static text that paints the piece of its parent's backdrop behind it
// ("transparent" labels) and keeps its text itself. Its window text is its caption, so screen readers and UI
// automation read it.
#include <windows.h>

#include <string_view>

#include "win/backdrop.h"
#include "win/layout.h"

namespace tovrek::win {

// Labels: text, colour, font (WM_SETFONT), optional thin border, alignment and wrapping. A label's font must live
// as long as the program (shared fonts do): painting leaves it selected in a kept device context.
struct LabelStyle {
  COLORREF colour = kBlack;
  bool border = false;
  bool centred = false;
  bool wraps = false;
  // The program changes the label every second or so (a clock's digit): it keeps the piece of its parent's
  // backdrop behind it for good. Any other label lets the piece go once it has gone unused for a while, as a
  // drawn backdrop does, and cuts it again when it next paints.
  bool changesOften = false;
};
HWND CreateLabel(HWND parent, std::wstring_view text, const Place& place, int id, HFONT font, const LabelStyle& style);
void SetLabelColour(HWND label, COLORREF colour);
COLORREF LabelColour(HWND label);

}  // namespace tovrek::win
