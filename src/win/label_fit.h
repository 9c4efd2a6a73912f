#pragma once
// Where a label draws its text, and in which font: the text stays inside the label's box, inside its parent's
// client area and clear of the lines its parent draws across it. A font whose text does not fit there (the
// system's stand-in for a missing face may be taller or wider than the face named) gives way to the largest
// smaller size of the same face that fits.
#include <windows.h>

#include <string_view>

#include "win/backdrop.h"

namespace tovrek::win {

// The part of the label's client area that shows: its parent's client area cuts it.
RECT LabelShownArea(HWND label);
// Where the text goes in `shown`: inside the thin border when there is one, and on the side of a line of the
// parent's backdrop (`parentBackdrop`, may be null) that the larger part of the label lies on.
RECT LabelTextAreaIn(HWND label, RECT shown, bool border, const Backdrop* parentBackdrop);
// The width from the leftmost to the rightmost pixel of `text` on one line in the font selected on `dc`, or of
// `width` where the text lies inside that (drawn from the left of it, or centred on it).
int InkWidth(HDC dc, std::wstring_view text, bool centred, int width);
// True when `text` drawn in the font selected on `dc` fits `area` (on one line, its glyphs' pixels and the font's
// height; or wrapped at its width).
bool TextFitsIn(HDC dc, std::wstring_view text, const RECT& area, bool wraps, bool centred);
// `font`, or the largest smaller size of its face whose height fits `area` (measured on `dc`, whose selected font
// it leaves changed). Smaller sizes are made once and live as long as the program.
HFONT TallestFitting(HDC dc, HFONT font, const RECT& area);
// `start` (`font`, or a smaller size of its face known to be no larger than what fits: for one line,
// TallestFitting's), or the largest smaller size of `font`'s face in which `text` fits `area` (measured on `dc`);
// the smallest size tried (half of `font`'s) when none fits.
HFONT FittedFont(HDC dc, HFONT font, HFONT start, std::wstring_view text, const RECT& area, bool wraps, bool centred);

}  // namespace tovrek::win
