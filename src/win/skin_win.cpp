#include "win/skin.h"

#include <commctrl.h>

#include <string>

#include "win/controls.h"
#include "win/layout.h"
#include "win/unique_handle.h"

namespace tovrek::win {
namespace {

constexpr UINT_PTR kSkinSubclassId = 0x5B1;
constexpr wchar_t kStyleProperty[] = L"Tovrek.SkinStyle";

struct Palette {
  COLORREF top, bottom, border, text, hotTop, hotBottom;
};

Palette PaletteFor(int style) {
  if (style == static_cast<int>(SkinStyle::Main))
    return {RGB(236, 244, 255), RGB(176, 204, 240), RGB(70, 110, 170),
            RGB(0, 40, 110),    RGB(255, 250, 230), RGB(250, 210, 140)};
  return {RGB(250, 252, 255), RGB(206, 222, 244), RGB(100, 130, 180),
          RGB(0, 40, 110),    RGB(255, 250, 230), RGB(250, 210, 140)};
}

void FillVertical(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
  TRIVERTEX vertices[2] = {
      {area.left, area.top, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
       static_cast<COLOR16>(GetBValue(top) << 8), 0},
      {area.right, area.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
       static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0}};
  GRADIENT_RECT rect{0, 1};
  ::GdiGradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

LRESULT DrawButton(const NMCUSTOMDRAW& draw, int style) {
  if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  const Palette palette = PaletteFor(style);
  const bool pressed = (draw.uItemState & CDIS_SELECTED) != 0;
  const bool hot = (draw.uItemState & CDIS_HOT) != 0;
  const bool disabled = (draw.uItemState & CDIS_DISABLED) != 0;
  const bool focused = (draw.uItemState & CDIS_FOCUS) != 0;
  RECT area = draw.rc;
  HDC dc = draw.hdc;

  // Rounded corners take the colour of what lies behind the button.
  ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
  const UniqueRegion rounded(::CreateRoundRectRgn(area.left, area.top, area.right + 1, area.bottom + 1, 6, 6));
  ::SelectClipRgn(dc, rounded.get());
  if (pressed) {
    FillVertical(dc, area, palette.bottom, palette.top);
  } else if (hot) {
    FillVertical(dc, area, palette.hotTop, palette.hotBottom);
  } else {
    FillVertical(dc, area, palette.top, palette.bottom);
  }
  ::SelectClipRgn(dc, nullptr);
  win::UniqueBrush border(::CreateSolidBrush(focused ? RGB(220, 60, 40) : palette.border));
  ::FrameRgn(dc, rounded.get(), border.get(), 1, 1);

  const int length = ::GetWindowTextLengthW(draw.hdr.hwndFrom);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(draw.hdr.hwndFrom, text.data(), length + 1)));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, disabled ? RGB(150, 150, 150) : palette.text);
  if (pressed) ::OffsetRect(&area, 1, 1);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(draw.hdr.hwndFrom, WM_GETFONT, 0, 0));
  win::ScopedSelect selectFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return CDRF_SKIPDEFAULT;
}

LRESULT CALLBACK SkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR style) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW && IsPushButton(header->hwndFrom))
      return DrawButton(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam), static_cast<int>(style));
  }
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(window, SkinProc, kSkinSubclassId);
    ::RemovePropW(window, kStyleProperty);
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void ApplySkin(HWND window, SkinStyle style) {
  // As with the skins of old, attaching again starts from a clean state.
  ResetSkin(window);
  ::SetPropW(window, kStyleProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(style)));
  ::SetWindowSubclass(window, SkinProc, kSkinSubclassId, static_cast<DWORD_PTR>(style));
}

bool SkinAttached(HWND window) { return SkinStyleOf(window) != 0; }

int SkinStyleOf(HWND window) { return static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropW(window, kStyleProperty))); }

void ResetSkin(HWND window) {
  if (!SkinAttached(window)) return;
  ::RemoveWindowSubclass(window, SkinProc, kSkinSubclassId);
  ::RemovePropW(window, kStyleProperty);
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace tovrek::win
