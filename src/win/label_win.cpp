#include "win/label.h"

#include <algorithm>
#include <optional>
#include <string>

#include "win/child_classes_win.h"
#include "win/controls.h"
#include "win/label_fit.h"
#include "win/picture.h"
#include "win/scratch_dc.h"
#include "win/unique_handle.h"
#include "win/window_dc.h"

namespace tovrek::win {
namespace {

constexpr UINT kSetColour = WM_USER + 1;
constexpr UINT kGetColour = WM_USER + 2;
constexpr UINT kGetDrawnFont = WM_USER + 11;  // past the labels' other messages (child_classes_win.h)
constexpr UINT kGetStyle = WM_USER + 12;

struct LabelData {
  LabelStyle style;
  HFONT font = nullptr;
  // The font the text is drawn in: `font`, or a smaller size of its face where the text does not fit in it.
  // Found again when the text, the font or the size changes.
  HFONT drawnFont = nullptr;
  HFONT tallestFont = nullptr;  // for one line: the largest size of `font` whose height fits the box
  bool fitStale = true;         // the text changed: the drawn font is found again from `tallestFont`
  bool boxStale = true;         // the font or the size changed: `tallestFont` too
  // The text, kept here: setting a window's own text is a round trip to the window manager under Wine, and the
  // clock's labels change every second. WM_GETTEXT answers from it, for this program and any other.
  std::wstring text;
  // The parent's backdrop, asked for on the first paint; without one the parent is asked to print itself.
  const Backdrop* parentBackdrop = nullptr;
  bool parentAsked = false;
  // The piece of the parent's backdrop behind the label, and what it was cut for. Like a drawn backdrop it goes
  // once it has gone unused for a while (DropIdleBackdrops): the labels that change every second keep theirs,
  // the others cut theirs again when they next paint.
  struct Behind {
    BackdropCache piece;  // its bitmap and whether it was painted from; its own size and generation are unused
    RECT place{};         // the label's client area in the parent's
    SIZE parentSize{};
    unsigned generation = 0;
  } behind;
};

// The parent's backdrop, asked for once.
const Backdrop* ParentBackdrop(HWND label, LabelData& data) {
  if (!data.parentAsked) {
    data.parentAsked = true;
    data.parentBackdrop = BackdropOf(::GetParent(label));
  }
  return data.parentBackdrop;
}

// Paints `parent`'s client area into `dc` shifted so that `origin` of the parent lands at (0, 0).
void PrintParentAt(HWND parent, POINT origin, HDC dc, const Backdrop* backdrop) {
  POINT old{};
  ::SetViewportOrgEx(dc, -origin.x, -origin.y, &old);
  if (backdrop)
    backdrop->Paint(parent, dc);
  else
    ::SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_ERASEBKGND | PRF_CLIENT);
  ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

// Paints what lies behind a label: its parent's backdrop, shifted to the label's place. A piece cut from the
// backdrop is kept while the label, the parent's size and the backdrop stay as they were.
void PaintParentBehind(HWND label, HDC dc, LabelData& data, SIZE size) {
  HWND parent = ::GetParent(label);
  ParentBackdrop(label, data);
  POINT origin{0, 0};
  ::MapWindowPoints(label, parent, &origin, 1);
  if (!data.parentBackdrop) {
    PrintParentAt(parent, origin, dc, nullptr);
    return;
  }
  RECT parentClient{};
  ::GetClientRect(parent, &parentClient);
  const RECT place{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
  const SIZE parentSize{parentClient.right, parentClient.bottom};
  LabelData::Behind& behind = data.behind;
  HDC pieceDc = ScratchDc(ScratchRole::Piece);
  const bool stale = !behind.piece.bitmap || !::EqualRect(&behind.place, &place) ||
                     behind.parentSize.cx != parentSize.cx || behind.parentSize.cy != parentSize.cy ||
                     behind.generation != data.parentBackdrop->cache.generation;
  if (stale) {
    behind.piece.bitmap = MakeCanvasBitmap(size.cx, size.cy);
    behind.place = place;
    behind.parentSize = parentSize;
    behind.generation = data.parentBackdrop->cache.generation;
  }
  behind.piece.used = true;
  ScopedSelect selectPiece(pieceDc, behind.piece.bitmap.get());
  if (stale) PrintParentAt(parent, origin, pieceDc, data.parentBackdrop);
  ::BitBlt(dc, 0, 0, size.cx, size.cy, pieceDc, 0, 0, SRCCOPY);
}

RECT TextArea(HWND label, LabelData& data) {
  return LabelTextAreaIn(label, LabelShownArea(label), data.style.border, ParentBackdrop(label, data));
}

// The font the text is drawn in, found on `dc` (the canvas's context, where it is left selected).
// A clock's digit changes every second: its search starts from the size whose height fits, which it is mostly
// drawn in, so that the same font stays selected.
HFONT DrawnFont(HWND label, HDC dc, LabelData& data) {
  if (!data.fitStale && !data.boxStale) return data.drawnFont;
  const RECT area = TextArea(label, data);
  if (data.boxStale) data.tallestFont = data.style.wraps ? data.font : TallestFitting(dc, data.font, area);
  data.fitStale = data.boxStale = false;
  data.drawnFont = FittedFont(dc, data.font, data.tallestFont, data.text, area, data.style.wraps, data.style.centred);
  return data.drawnFont;
}

void PaintLabel(HWND label, HDC target, LabelData& data) {
  RECT client{};
  ::GetClientRect(label, &client);
  const int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0) return;
  // Drawn off screen on the kept canvas, then copied in one go.
  HDC memory = ScratchDc(ScratchRole::Canvas);
  ScopedSelect selectCanvas(memory, ScratchCanvas(width, height));
  PaintParentBehind(label, memory, data, SIZE{width, height});

  // The font stays selected in the kept context after the paint: selecting a font that draws smoothed text
  // makes Wine read the X resources each time, and the labels that repaint every second mostly use one font.
  const HFONT font = DrawnFont(label, memory, data);
  ::SelectObject(memory, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(memory, TRANSPARENT);
  ::SetTextColor(memory, data.style.colour);
  // The border is drawn round the part that shows, so that its edges are all seen.
  const RECT shown = LabelShownArea(label);
  if (data.style.border) ::FrameRect(memory, &shown, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  RECT textArea = TextArea(label, data);
  const std::wstring& text = data.text;
  UINT format = DT_NOPREFIX | (data.style.centred ? DT_CENTER : DT_LEFT);
  // Wrapped as a multi-line edit box wraps: a word longer than the line is broken, so that none is cut.
  format |= data.style.wraps ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
  ::DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &textArea, format);
  ::BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
}

// Shows a change at once, drawn through the label's own device context where it can be seen, rather than
// invalidated and left to WM_PAINT: a label of the clock changes every second, and under Wine each paint cycle
// costs several round trips to the window manager that drawing at once does not. A hidden label is drawn when it
// shows; a covered part, when it is uncovered.
void RepaintNow(HWND label, LabelData& data) {
  if (!::IsWindowVisible(label)) {
    data.behind.piece.Release();  // hidden, it keeps nothing; it is cut again when the label shows
    return;
  }
  if (const WindowDc dc(label); dc.get()) PaintLabel(label, dc.get(), data);
}

// The text messages, answered from the label's own copy of its text; nothing for any other message.
std::optional<LRESULT> TextReply(HWND label, LabelData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      data.text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      data.fitStale = true;
      RepaintNow(label, data);
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      const size_t copied = std::min<size_t>(data.text.size(), wParam - 1);
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      data.text.copy(buffer, copied);
      buffer[copied] = L'\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(data.text.size());
    default:
      return std::nullopt;
  }
}

// The font, colour and painting messages; nothing for any other message.
std::optional<LRESULT> LookReply(HWND label, LabelData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      data.font = reinterpret_cast<HFONT>(wParam);
      data.boxStale = true;
      if (lParam) ::InvalidateRect(label, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(data.font);
    case kSetColour:
      if (data.style.colour != static_cast<COLORREF>(wParam)) {
        data.style.colour = static_cast<COLORREF>(wParam);
        RepaintNow(label, data);
      }
      return 0;
    case kGetColour:
      return static_cast<LRESULT>(data.style.colour);
    case kGetDrawnFont:
      return reinterpret_cast<LRESULT>(DrawnFont(label, ScratchDc(ScratchRole::Canvas), data));
    case kGetStyle:
      *reinterpret_cast<LabelStyle*>(lParam) = data.style;
      return 0;
    case WM_SIZE:
      data.boxStale = true;
      return 0;
    case kDropBackdropMessage:
      data.behind.piece.Release();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PaintScope paint(label);
      PaintLabel(label, paint.dc(), data);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintLabel(label, reinterpret_cast<HDC>(wParam), data);
      return 0;
    default:
      return std::nullopt;
  }
}

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* fresh = new LabelData{*static_cast<const LabelStyle*>(created->lpCreateParams)};
    fresh->behind.piece.keptWhenIdle = fresh->style.changesOften;
    if (created->lpszName && !IS_INTRESOURCE(created->lpszName)) fresh->text = created->lpszName;
    ::SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fresh));
    return ::DefWindowProcW(label, message, wParam, lParam);
  }
  // Labels take the mouse like the controls they stand for (the about window's link is one).
  if (message == WM_NCHITTEST) return HTCLIENT;
  auto* data = reinterpret_cast<LabelData*>(::GetWindowLongPtrW(label, GWLP_USERDATA));
  if (!data) return ::DefWindowProcW(label, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(label, GWLP_USERDATA, 0);
    delete data;
    return ::DefWindowProcW(label, message, wParam, lParam);
  }
  if (const auto reply = TextReply(label, *data, message, wParam, lParam)) return *reply;
  if (const auto reply = LookReply(label, *data, message, wParam, lParam)) return *reply;
  return ::DefWindowProcW(label, message, wParam, lParam);
}

}  // namespace

bool HasClass(HWND window, const wchar_t* className) {
  wchar_t name[32]{};
  ::GetClassNameW(window, name, 32);
  return lstrcmpW(name, className) == 0;
}

HWND TopLabelBesides(HWND window) {
  HWND sibling = ::GetWindow(window, GW_HWNDFIRST);
  while (sibling && (sibling == window || !HasClass(sibling, kLabelClass))) sibling = ::GetWindow(sibling, GW_HWNDNEXT);
  return sibling;
}

void StackJustAboveLabels(HWND window) {
  HWND topLabel = TopLabelBesides(window);
  HWND insertAfter = HWND_BOTTOM;
  if (topLabel) {
    HWND above = ::GetWindow(topLabel, GW_HWNDPREV);
    if (above == window) return;
    insertAfter = above ? above : HWND_TOP;
  }
  ::SetWindowPos(window, insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND CreateLabel(HWND parent, std::wstring_view text, const Place& place, int id, HFONT font, const LabelStyle& style) {
  static const bool registered = RegisterChildClass(kLabelClass, LabelProc);
  (void)registered;
  const RECT r = PlaceToRect(place, DpiOf(parent));
  const std::wstring caption(text);
  HWND label =
      ::CreateWindowExW(0, kLabelClass, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        ::GetModuleHandleW(nullptr), const_cast<LabelStyle*>(&style));
  if (label && font) ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Labels lie on the surface under every other control, which they never paint over; among themselves
  // the later one lies on top, where two overlap.
  if (label) StackJustAboveLabels(label);
  return label;
}

void SetLabelColour(HWND label, COLORREF colour) { ::SendMessageW(label, kSetColour, colour, 0); }
COLORREF LabelColour(HWND label) { return static_cast<COLORREF>(::SendMessageW(label, kGetColour, 0, 0)); }
HFONT LabelDrawnFont(HWND label) { return reinterpret_cast<HFONT>(::SendMessageW(label, kGetDrawnFont, 0, 0)); }
LabelStyle LabelStyleOf(HWND label) {
  LabelStyle style;
  ::SendMessageW(label, kGetStyle, 0, reinterpret_cast<LPARAM>(&style));
  return style;
}
int LabelHeightForText(HWND label) {
  RECT client{};
  ::GetClientRect(label, &client);
  const RECT area = LabelTextArea(label);
  const std::wstring text = WindowText(label);
  HDC dc = ScratchDc(ScratchRole::Canvas);
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
  ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  RECT needed{0, 0, area.right - area.left, 0};
  const UINT format = LabelStyleOf(label).wraps ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_NOPREFIX | format);
  // The rows outside the text area (the border's, a line's) stay as they are.
  return needed.bottom + (client.bottom - (area.bottom - area.top));
}

RECT LabelTextArea(HWND label) {
  const LabelStyle style = LabelStyleOf(label);
  return LabelTextAreaIn(label, LabelShownArea(label), style.border, BackdropOf(::GetParent(label)));
}

}  // namespace tovrek::win
