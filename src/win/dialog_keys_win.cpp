#include "win/dialog_keys.h"

namespace tovrek::win {

int EnterButtonId(HWND window, int defaultId) {
  HWND focus = ::GetFocus();
  if (focus && ::GetParent(focus) == window) {
    wchar_t className[16]{};
    ::GetClassNameW(focus, className, 16);
    const LONG_PTR type = ::GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
    if (lstrcmpiW(className, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
      return ::GetDlgCtrlID(focus);
  }
  return defaultId;
}

bool FocusKeeper::OnActivate(HWND window, WPARAM wParam, HWND first) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(window, focus)) last_ = focus;
    return false;  // the default handling is fine for losing the activation
  }
  HWND target = (last_ && ::IsChild(window, last_)) ? last_ : first;
  ::SetFocus(target ? target : window);
  return true;
}

}  // namespace tovrek::win
