#include "win/controls.h"

#include "win/picture.h"
#include "win/scratch_dc.h"
#include "win/window_dc.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tovrek::win {
namespace {

constexpr wchar_t kLabelClass[] = L"TovrekLabel";
constexpr wchar_t kPanelClass[] = L"TovrekPanel";
constexpr UINT kSetColour = WM_USER + 1;
constexpr UINT kGetColour = WM_USER + 2;
constexpr UINT kDropBackdrop = WM_USER + 3;

void PaintStroke(HDC dc, const Stroke& stroke, UINT dpi) {
  UniquePen pen(::CreatePen(PS_SOLID, 1, stroke.colour));
  ScopedSelect selectPen(dc, pen.get());
  const RECT r = PlaceToRect(stroke.place, dpi);
  if (stroke.kind == Stroke::Kind::Line) {
    ::MoveToEx(dc, r.left, r.top, nullptr);
    ::LineTo(dc, r.right, r.bottom);
  } else {
    ScopedSelect selectBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
}

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

// The question a label asks its parent once: the address of the backdrop it paints, or 0.
UINT BackdropQuery() {
  static const UINT message = ::RegisterWindowMessageW(L"Tovrek.Backdrop");
  return message;
}

struct LabelData {
  LabelStyle style;
  HFONT font = nullptr;
  // The text, kept here: setting a window's own text is a round trip to the window manager under Wine, and the
  // clock's labels change every second. WM_GETTEXT answers from it, for this program and any other.
  std::wstring text;
  // The parent's backdrop, asked for on the first paint; without one the parent is asked to print itself.
  const Backdrop* parentBackdrop = nullptr;
  bool parentAsked = false;
  // The piece of the parent's backdrop behind the label, and what it was cut for.
  struct Behind {
    UniqueBitmap bitmap;
    RECT place{};         // the label's client area in the parent's
    SIZE parentSize{};
    unsigned generation = 0;
  } behind;
};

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
  if (!data.parentAsked) {
    data.parentAsked = true;
    data.parentBackdrop = BackdropOf(parent);
  }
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
  const bool stale = !behind.bitmap || !::EqualRect(&behind.place, &place) ||
                     behind.parentSize.cx != parentSize.cx || behind.parentSize.cy != parentSize.cy ||
                     behind.generation != data.parentBackdrop->cache.generation;
  if (stale) {
    behind.bitmap = MakeCanvasBitmap(size.cx, size.cy);
    behind.place = place;
    behind.parentSize = parentSize;
    behind.generation = data.parentBackdrop->cache.generation;
  }
  ScopedSelect selectPiece(pieceDc, behind.bitmap.get());
  if (stale) PrintParentAt(parent, origin, pieceDc, data.parentBackdrop);
  ::BitBlt(dc, 0, 0, size.cx, size.cy, pieceDc, 0, 0, SRCCOPY);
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
  ::SelectObject(memory, data.font ? data.font : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(memory, TRANSPARENT);
  ::SetTextColor(memory, data.style.colour);
  RECT textArea = client;
  if (data.style.border) {
    ::FrameRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&textArea, -2, -1);
  }
  const std::wstring& text = data.text;
  UINT format = DT_NOPREFIX | (data.style.centred ? DT_CENTER : DT_LEFT);
  format |= data.style.wraps ? DT_WORDBREAK : DT_SINGLELINE;
  ::DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &textArea, format);
  ::BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
}

// Shows a change at once, drawn through the label's own device context where it can be seen, rather than
// invalidated and left to WM_PAINT: a label of the clock changes every second, and under Wine each paint cycle
// costs several round trips to the window manager that drawing at once does not. A hidden label is drawn when it
// shows; a covered part, when it is uncovered.
void RepaintNow(HWND label, LabelData& data) {
  if (!::IsWindowVisible(label)) {
    data.behind.bitmap.reset();  // hidden, it keeps nothing; it is cut again when the label shows
    return;
  }
  if (const WindowDc dc(label); dc.get()) PaintLabel(label, dc.get(), data);
}

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* data = reinterpret_cast<LabelData*>(::GetWindowLongPtrW(label, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto* fresh = new LabelData{*static_cast<const LabelStyle*>(created->lpCreateParams)};
      if (created->lpszName && !IS_INTRESOURCE(created->lpszName)) fresh->text = created->lpszName;
      ::SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fresh));
      break;
    }
    case WM_NCDESTROY:
      delete data;
      ::SetWindowLongPtrW(label, GWLP_USERDATA, 0);
      break;
    case WM_SETTEXT:
      if (!data) break;
      data->text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      RepaintNow(label, *data);
      return TRUE;
    case WM_GETTEXT: {
      if (!data) break;
      if (wParam == 0 || !lParam) return 0;
      const size_t copied = std::min<size_t>(data->text.size(), wParam - 1);
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      data->text.copy(buffer, copied);
      buffer[copied] = L'\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      if (!data) break;
      return static_cast<LRESULT>(data->text.size());
    case WM_SETFONT:
      if (data) data->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) ::InvalidateRect(label, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(data ? data->font : nullptr);
    case kSetColour:
      if (data && data->style.colour != static_cast<COLORREF>(wParam)) {
        data->style.colour = static_cast<COLORREF>(wParam);
        RepaintNow(label, *data);
      }
      return 0;
    case kGetColour:
      return data ? static_cast<LRESULT>(data->style.colour) : 0;
    case kDropBackdrop:
      if (data) data->behind.bitmap.reset();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PaintScope paint(label);
      if (data) PaintLabel(label, paint.dc(), *data);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (data) PaintLabel(label, reinterpret_cast<HDC>(wParam), *data);
      return 0;
    case WM_NCHITTEST:
      // Labels take the mouse like the controls they stand for (the about window's link is one).
      return HTCLIENT;
    default:
      break;
  }
  return ::DefWindowProcW(label, message, wParam, lParam);
}

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* backdrop = reinterpret_cast<Backdrop*>(::GetWindowLongPtrW(panel, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto* fresh = new Backdrop(*static_cast<const Backdrop*>(created->lpCreateParams));
      ::SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fresh));
      break;
    }
    case WM_NCDESTROY:
      delete backdrop;
      ::SetWindowLongPtrW(panel, GWLP_USERDATA, 0);
      break;
    case kDropBackdrop:
      if (backdrop) backdrop->DropCache();
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
      // The panel's children belong to the window that holds the panel.
      return ::SendMessageW(::GetParent(panel), message, wParam, lParam);
    default:
      break;
  }
  LRESULT result = 0;
  if (backdrop && HandleBackdropMessage(*backdrop, panel, message, wParam, result)) return result;
  return ::DefWindowProcW(panel, message, wParam, lParam);
}

bool IsLabel(HWND window) {
  wchar_t className[32]{};
  ::GetClassNameW(window, className, 32);
  return lstrcmpW(className, kLabelClass) == 0;
}

// The label highest in z-order among `window`'s siblings, other than `window` itself.
HWND TopLabelBesides(HWND window) {
  HWND sibling = ::GetWindow(window, GW_HWNDFIRST);
  while (sibling && (sibling == window || !IsLabel(sibling))) sibling = ::GetWindow(sibling, GW_HWNDNEXT);
  return sibling;
}

// Puts `window` directly above the top label (or at the bottom when there is none).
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

void RegisterOwnClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW label{};
  label.cbSize = sizeof label;
  label.lpfnWndProc = LabelProc;
  label.hInstance = Instance();
  label.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  label.lpszClassName = kLabelClass;
  ::RegisterClassExW(&label);
  WNDCLASSEXW panel = label;
  panel.lpfnWndProc = PanelProc;
  panel.lpszClassName = kPanelClass;
  ::RegisterClassExW(&panel);
}

// Every backdrop's cache, for DropIdleBackdrops.
std::vector<BackdropCache*>& LiveCaches() {
  static std::vector<BackdropCache*> caches;
  return caches;
}

}  // namespace

BackdropCache::BackdropCache() { LiveCaches().push_back(this); }

BackdropCache::~BackdropCache() { std::erase(LiveCaches(), this); }

void BackdropCache::Release() {
  bitmap.reset();
  size = {};
}

void DropIdleBackdrops() {
  for (BackdropCache* cache : LiveCaches()) {
    if (!cache->used) cache->Release();
    cache->used = false;
  }
}

void Backdrop::Paint(HWND window, HDC dc) const {
  RECT client{};
  ::GetClientRect(window, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  cache.used = true;
  HDC canvas = ScratchDc(ScratchRole::Backdrop);
  if (!cache.bitmap || cache.size.cx != client.right || cache.size.cy != client.bottom) {
    cache.bitmap = MakeCanvasBitmap(client.right, client.bottom);
    cache.size = {client.right, client.bottom};
    ScopedSelect selectCanvas(canvas, cache.bitmap.get());
    UniqueBrush fillBrush(::CreateSolidBrush(fill));
    ::FillRect(canvas, &client, fillBrush.get());
    if (picture) {
      BITMAP info{};
      ::GetObjectW(picture, sizeof info, &info);
      HDC source = ScratchDc(ScratchRole::Picture);
      ScopedSelect selectPicture(source, picture);
      ::SetStretchBltMode(canvas, HALFTONE);
      ::StretchBlt(canvas, 0, 0, client.right, client.bottom, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    const UINT dpi = DpiOf(window);
    for (const Stroke& stroke : strokes) PaintStroke(canvas, stroke, dpi);
  }
  RECT area{};
  if (::GetClipBox(dc, &area) == NULLREGION || !::IntersectRect(&area, &area, &client)) return;
  ScopedSelect selectCanvas(canvas, cache.bitmap.get());
  ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, canvas, area.left, area.top,
           SRCCOPY);
}

void Backdrop::DropCache() const {
  cache.Release();
  ++cache.generation;
}

const Backdrop* BackdropOf(HWND window) {
  return reinterpret_cast<const Backdrop*>(::SendMessageW(window, BackdropQuery(), 0, 0));
}

bool HandleBackdropMessage(const Backdrop& backdrop, HWND window, UINT message, WPARAM wParam, LRESULT& result) {
  if (message == BackdropQuery()) {
    result = reinterpret_cast<LRESULT>(&backdrop);
    return true;
  }
  if (message == WM_ERASEBKGND || message == WM_PRINTCLIENT) {
    backdrop.Paint(window, reinterpret_cast<HDC>(wParam));
    result = 1;
    return true;
  }
  return false;
}

HWND CreateControl(HWND parent, const ControlArgs& args) {
  RegisterOwnClasses();
  const RECT r = PlaceToRect(args.place, DpiOf(parent));
  const std::wstring text(args.text);
  HWND control = ::CreateWindowExW(args.exStyle, args.className, text.c_str(), WS_CHILD | WS_VISIBLE | args.style,
                                   r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), nullptr);
  if (control && args.font) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
  // Controls stack above every label of their parent, in the order they were made, so that tab order
  // follows creation and no label paints over a control.
  if (control && TopLabelBesides(control)) StackJustAboveLabels(control);
  return control;
}

HWND CreateLabel(HWND parent, std::wstring_view text, const Place& place, int id, HFONT font, const LabelStyle& style) {
  RegisterOwnClasses();
  const RECT r = PlaceToRect(place, DpiOf(parent));
  const std::wstring caption(text);
  HWND label = ::CreateWindowExW(0, kLabelClass, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(),
                                 const_cast<LabelStyle*>(&style));
  if (label && font) ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Labels lie on the surface under every other control, which they never paint over; among themselves
  // the later one lies on top, where two overlap.
  if (label) StackJustAboveLabels(label);
  return label;
}

void SetLabelColour(HWND label, COLORREF colour) { ::SendMessageW(label, kSetColour, colour, 0); }
COLORREF LabelColour(HWND label) { return static_cast<COLORREF>(::SendMessageW(label, kGetColour, 0, 0)); }

HWND CreatePanel(HWND parent, const Place& place, int id, Backdrop backdrop) {
  RegisterOwnClasses();
  const RECT r = PlaceToRect(place, DpiOf(parent));
  return ::CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r.left,
                           r.top, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), &backdrop);
}

namespace {

BOOL CALLBACK DropBackdropOfPanelOrLabel(HWND child, LPARAM) {
  wchar_t className[32]{};
  ::GetClassNameW(child, className, 32);
  if (lstrcmpW(className, kPanelClass) == 0 || lstrcmpW(className, kLabelClass) == 0)
    ::SendMessageW(child, kDropBackdrop, 0, 0);
  return TRUE;
}

}  // namespace

void DropPanelBackdrops(HWND window) { ::EnumChildWindows(window, DropBackdropOfPanelOrLabel, 0); }

std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

bool IsPushButton(HWND control) {
  wchar_t className[16]{};
  ::GetClassNameW(control, className, 16);
  if (lstrcmpiW(className, WC_BUTTONW) != 0) return false;
  const LONG_PTR type = ::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void SetWindowTextIfChanged(HWND window, std::wstring_view text) {
  if (WindowText(window) != text) ::SetWindowTextW(window, std::wstring(text).c_str());
}

HFONT SharedFont(const FontArgs& args, UINT dpi) {
  struct Kept {
    std::wstring face;
    double points;
    bool bold, italic, underline;
    UINT dpi;
    UniqueFont font;
  };
  static std::vector<Kept> kept;
  for (const Kept& font : kept) {
    if (font.face == args.face && font.points == args.points && font.bold == args.bold &&
        font.italic == args.italic && font.underline == args.underline && font.dpi == dpi)
      return font.font.get();
  }
  LOGFONTW font{};
  font.lfHeight = -static_cast<LONG>(std::lround(args.points * dpi / 72.0));
  font.lfWeight = args.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = args.italic;
  font.lfUnderline = args.underline;
  // Chinese faces ask for the GB2312 character set, so the font mapper substitutes a face with Chinese glyphs
  // where the named one is missing.
  font.lfCharSet = (args.face[0] < 0x80) ? DEFAULT_CHARSET : GB2312_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(font.lfFaceName, args.face, LF_FACESIZE);
  kept.push_back({args.face, args.points, args.bold, args.italic, args.underline, dpi,
                  UniqueFont(::CreateFontIndirectW(&font))});
  return kept.back().font.get();
}

}  // namespace tovrek::win
