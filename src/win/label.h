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
LabelStyle LabelStyleOf(HWND label);
// The font the label's text is drawn in: its own (WM_GETFONT), or the largest smaller size of the same face in
// which the text fits its box where it does not fit in its own.
HFONT LabelDrawnFont(HWND label);
// Where the text is drawn in the label's client area: the part that shows inside the parent, inside the border,
// clear of the lines the parent's backdrop draws across the label.
RECT LabelTextArea(HWND label);
// The height the label needs for its whole text in its own font at its present width.
int LabelHeightForText(HWND label);

}  // namespace tovrek::win
