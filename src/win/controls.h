#pragma once
// Child controls placed in twips. Every control is a real child window whose window text is its caption,
// so screen readers and UI automation read it. Labels and panels are our own small classes that paint
// the parent's picture behind themselves ("transparent" labels).
#include <windows.h>

#include <string_view>
#include <vector>

#include "win/layout.h"
#include "win/unique_handle.h"

namespace tovrek::win {

inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// What a window or panel paints under its children: a stretched picture, then lines and rectangles.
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
  bool used = false;         // painted from since the last DropIdleBackdrops
  unsigned generation = 0;   // counts the changes of what the backdrop shows; pieces cut before one are stale
};
struct Backdrop {
  HBITMAP picture = nullptr;  // not owned
  COLORREF fill = RGB(240, 240, 240);
  std::vector<Stroke> strokes;
  mutable BackdropCache cache;
  // Paints the part of `window`'s client area that `dc` is clipped to.
  void Paint(HWND window, HDC dc) const;
  // Frees the drawn backdrop and the pieces the labels cut from it: call it when the picture, fill or strokes
  // change, or to free them all while the window is hidden. The next paint draws them again.
  void DropCache() const;
};
// Frees every drawn backdrop that nothing painted from since the last call (the labels keep their pieces):
// called once a second by the clock, so a backdrop lives a second or two after its last use.
void DropIdleBackdrops();
// For a window procedure: paints the backdrop for WM_ERASEBKGND and WM_PRINTCLIENT, and tells the labels on the
// window where the backdrop is, so that they paint what lies behind them from it directly. True when handled.
bool HandleBackdropMessage(const Backdrop& backdrop, HWND window, UINT message, WPARAM wParam, LRESULT& result);
// The backdrop `window` paints (one of this program's windows that uses HandleBackdropMessage), or null.
const Backdrop* BackdropOf(HWND window);

struct ControlArgs {
  const wchar_t* className = L"BUTTON";
  std::wstring_view text;
  Place place;
  int id = 0;
  DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added
  DWORD exStyle = 0;
  HFONT font = nullptr;
};
HWND CreateControl(HWND parent, const ControlArgs& args);

// Labels: text, colour, font (WM_SETFONT), optional thin border, alignment and wrapping. A label's font must live
// as long as the program (shared fonts do): painting leaves it selected in a kept device context.
struct LabelStyle {
  COLORREF colour = kBlack;
  bool border = false;
  bool centred = false;
  bool wraps = false;
};
HWND CreateLabel(HWND parent, std::wstring_view text, const Place& place, int id, HFONT font, const LabelStyle& style);
void SetLabelColour(HWND label, COLORREF colour);
COLORREF LabelColour(HWND label);

// A picture box that paints its backdrop and routes its children's notifications to its own parent.
HWND CreatePanel(HWND parent, const Place& place, int id, Backdrop backdrop);
// Frees the drawn backdrops of the panels on `window` and the pieces its labels keep, for a window that is
// hidden: they are drawn again when it shows. (A window frees its own backdrop with Backdrop::DropCache.)
void DropPanelBackdrops(HWND window);

std::wstring WindowText(HWND window);
void SetWindowTextIfChanged(HWND window, std::wstring_view text);

// True for a push button (a default one too).
bool IsPushButton(HWND control);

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
