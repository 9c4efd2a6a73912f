#include "win/controls.h"

#include <commctrl.h>

#include "win/child_classes_win.h"

namespace tovrek::win {

bool RegisterChildClass(const wchar_t* className, WNDPROC procedure) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(instance, className, &existing)) return true;
  WNDCLASSEXW child{};
  child.cbSize = sizeof child;
  child.lpfnWndProc = procedure;
  child.hInstance = instance;
  child.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  child.lpszClassName = className;
  return ::RegisterClassExW(&child) != 0;
}

HWND CreateControl(HWND parent, const ControlArgs& args) {
  const RECT r = PlaceToRect(args.place, DpiOf(parent));
  const std::wstring text(args.text);
  HWND control =
      ::CreateWindowExW(args.exStyle, args.className, text.c_str(), WS_CHILD | WS_VISIBLE | args.style, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), ::GetModuleHandleW(nullptr), nullptr);
  if (control && args.font) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
  // Controls stack above every label of their parent, in the order they were made, so that tab order
  // follows creation and no label paints over a control.
  if (control && TopLabelBesides(control)) StackJustAboveLabels(control);
  return control;
}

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

}  // namespace tovrek::win
