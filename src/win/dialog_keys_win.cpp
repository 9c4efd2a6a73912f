#include "win/dialog_keys.h"

#include "win/controls.h"

namespace tovrek::win {

int EnterButtonId(HWND window, int defaultId) {
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(window, focus) && IsPushButton(focus)) return ::GetDlgCtrlID(focus);
  return defaultId;
}

LRESULT DefaultButtonReply(HWND window, int defaultId) {
  const int id = EnterButtonId(window, defaultId);
  return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
}

namespace {

// True when `control` and every parent between it and `window` are shown; `window` itself may not be yet (it is
// activated while it is being shown).
bool ShownWithin(HWND window, HWND control) {
  for (HWND part = control; part && part != window; part = ::GetParent(part)) {
    if (!(::GetWindowLongPtrW(part, GWL_STYLE) & WS_VISIBLE)) return false;
  }
  return true;
}

}  // namespace

bool FocusKeeper::OnActivate(HWND window, WPARAM wParam, HWND first) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(window, focus)) last_ = focus;
    return false;  // the default handling is fine for losing the activation
  }
  HWND target = (last_ && ::IsChild(window, last_) && ShownWithin(window, last_)) ? last_ : first;
  ::SetFocus(target ? target : window);
  return true;
}

KeptFocus::~KeptFocus() {
  if (control_ && ::IsWindow(control_) && ::IsWindowVisible(control_) && ::IsWindowEnabled(control_) &&
      ::GetFocus() != control_)
    ::SetFocus(control_);
}

bool DialogManners::Handle(HWND window, UINT message, WPARAM wParam, const Backdrop& backdrop, int defaultButton,
                           HWND firstFocus, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // Escape: no control of ours has the id IDCANCEL, so the command is the key's.
      if (LOWORD(wParam) != IDCANCEL || HIWORD(wParam) != BN_CLICKED) return false;
      ::SendMessageW(window, WM_CLOSE, 0, 0);
      result = 0;
      return true;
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
