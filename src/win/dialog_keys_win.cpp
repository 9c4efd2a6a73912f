#include "win/dialog_keys.h"

namespace tovrek::win {

int EnterButtonId(HWND window, int defaultId) {
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(window, focus)) {
    wchar_t className[16]{};
    ::GetClassNameW(focus, className, 16);
    const LONG_PTR type = ::GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
    if (lstrcmpiW(className, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
      return ::GetDlgCtrlID(focus);
  }
  return defaultId;
}

LRESULT DefaultButtonReply(HWND window, int defaultId) {
  const int id = EnterButtonId(window, defaultId);
  return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
}

bool FocusKeeper::OnActivate(HWND window, WPARAM wParam, HWND first) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(window, focus)) last_ = focus;
    return false;  // the default handling is fine for losing the activation
  }
  HWND target = (last_ && ::IsChild(window, last_) && ::IsWindowVisible(last_)) ? last_ : first;
  ::SetFocus(target ? target : window);
  return true;
}

bool DialogManners::Handle(HWND window, UINT message, WPARAM wParam, const Backdrop& backdrop, int defaultButton,
                           HWND firstFocus, LRESULT& result) {
  switch (message) {
    case DM_GETDEFID:
      result = DefaultButtonReply(window, defaultButton);
      return true;
    case WM_ACTIVATE:
      if (!focus_.OnActivate(window, wParam, firstFocus)) return false;
      result = 0;
      return true;
    default:
      return HandleBackdropMessage(backdrop, window, message, wParam, result);
  }
}

void MoveFocusOutOf(HWND hiding, HWND next) {
  HWND focus = ::GetFocus();
  if (focus && (focus == hiding || ::IsChild(hiding, focus))) ::SetFocus(next);
}

bool RunModalLoop(const std::function<bool()>& done) {
  MSG message{};
  while (!done()) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (got < 0) return false;
    DispatchWithDialogKeys(message);
  }
  return true;
}

void DispatchWithDialogKeys(MSG& message) {
  HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && ::IsDialogMessageW(root, &message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

}  // namespace tovrek::win
