#pragma once
// What a window or panel paints under its children (its backdrop): a fill, a stretched picture, then lines and
// rectangles. It is drawn once at the window's size and kept for the paints that follow; labels cut the piece
// behind them from it.
#include <windows.h>

#include <vector>

#include "win/layout.h"
#include "win/unique_handle.h"

namespace tovrek::win {

inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// A line or a rectangle drawn over the picture.
struct Stroke {
  enum class Kind { Line, Rectangle } kind = Kind::Line;
  Place place;  // a line runs from (left, top) to (left + width, top + height)
  COLORREF colour = kBlack;
};
// The backdrop drawn once at the window's size, for the paints that follow at once (the window's, its buttons',
// its labels' first); it is let go once it has gone unused for a while (DropIdleBackdrops). Labels keep the
// piece behind them, cut from it, so the clock's repaints do not need it. A copy of a backdrop starts with an
// empty cache of its own.
class BackdropCache {
 public:
  BackdropCache();
  BackdropCache(const BackdropCache&) : BackdropCache() {}
  BackdropCache& operator=(const BackdropCache&) { return *this; }
  ~BackdropCache();
  void Release();  // the drawn bitmap goes; what it showed has not changed
  UniqueBitmap bitmap;
  SIZE size{};
  bool used = false;          // painted from since the last DropIdleBackdrops
  bool keptWhenIdle = false;  // DropIdleBackdrops leaves it
  unsigned generation = 0;    // counts the changes of what the backdrop shows; pieces cut before one are stale
};
struct Backdrop {
  HBITMAP picture = nullptr;  // not owned
  COLORREF fill = RGB(240, 240, 240);
  std::vector<Stroke> strokes;
  mutable BackdropCache cache;
  // Paints the part of `window`'s client area that `dc` is clipped to.
  void Paint(HWND window, HDC dc) const;
  // Draws the backdrop at `window`'s size now, for a paint that is to follow soon (a window about to be shown).
  void Prepare(HWND window) const;
  // Frees the drawn backdrop and the pieces the labels cut from it: call it when the picture, fill or strokes
  // change, or to free them all while the window is hidden. The next paint draws them again.
  void DropCache() const;

 private:
  // Draws the cache at `window`'s client size unless it is drawn already; false when there is nothing to paint.
  bool Draw(HWND window, RECT& client) const;
};
// Frees every drawn backdrop, and every piece of one a label keeps, that nothing painted from since the last
// call: called once a second by the clock, so a backdrop lives a second or two after its last use, and the
// labels that change every second keep the pieces behind them.
void DropIdleBackdrops();
// For a window procedure: paints the backdrop for WM_ERASEBKGND and WM_PRINTCLIENT, and tells the labels on the
// window where the backdrop is, so that they paint what lies behind them from it directly. True when handled.
bool HandleBackdropMessage(const Backdrop& backdrop, HWND window, UINT message, WPARAM wParam, LRESULT& result);
// The backdrop `window` paints (one of this program's windows that uses HandleBackdropMessage), or null.
const Backdrop* BackdropOf(HWND window);

}  // namespace tovrek::win
