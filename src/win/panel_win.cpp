#include "win/panel.h"

#include "win/child_classes_win.h"

namespace tovrek::win {
namespace {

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
    case kDropBackdropMessage:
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

}  // namespace

HWND CreatePanel(HWND parent, const Place& place, int id, Backdrop backdrop) {
  static const bool registered = RegisterChildClass(kPanelClass, PanelProc);
  (void)registered;
  const RECT r = PlaceToRect(place, DpiOf(parent));
  return ::CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ::GetModuleHandleW(nullptr), &backdrop);
}

namespace {

BOOL CALLBACK DropBackdropOfPanelOrLabel(HWND child, LPARAM) {
  if (HasClass(child, kPanelClass) || HasClass(child, kLabelClass)) ::SendMessageW(child, kDropBackdropMessage, 0, 0);
  return TRUE;
}

}  // namespace

void DropPanelBackdrops(HWND window) { ::EnumChildWindows(window, DropBackdropOfPanelOrLabel, 0); }

}  // namespace tovrek::win
