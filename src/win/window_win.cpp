#include "win/window.h"

#include "win/dialog_keys.h"
#include "win/layout.h"

#include <utility>

namespace tovrek::win {

Window::~Window() {
  if (!hwnd_) return;
  // By now the parts of the object built on this one are gone: the window is detached from the object first,
  // so that none of the messages of its teardown reaches what is left of it. A window class that has work to do
  // as its window goes destroys the window in its own destructor, while the object is whole.
  const HWND window = std::exchange(hwnd_, nullptr);
  ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  ::DestroyWindow(window);
}

bool Window::ShowAgainIfOpen() {
  if (!hwnd_) return false;
  ::ShowWindow(hwnd_, SW_SHOW);
  ::SetForegroundWindow(hwnd_);
  return true;
}

void Window::Destroy() {
  if (hwnd_) ::DestroyWindow(hwnd_);
}

bool Window::Create(const CreateArgs& args) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!::GetClassInfoExW(instance, args.className, &existing)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Window::StaticProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = args.icon;
    windowClass.hIconSm = args.smallIcon ? args.smallIcon : args.icon;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = args.className;
    if (!::RegisterClassExW(&windowClass)) return false;
  }
  creationIcons_ = {args.icon, args.smallIcon ? args.smallIcon : args.icon};
  ::CreateWindowExW(args.exStyle, args.className, args.title, args.style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, args.parent, nullptr, instance, this);
  creationIcons_ = {};
  return hwnd_ != nullptr;
}

bool Window::CreateFixed(const wchar_t* className, const wchar_t* caption, HICON icon, int widthTwips,
                         int heightTwips) {
  CreateArgs args;
  args.className = className;
  args.title = caption;
  args.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  args.icon = icon;
  if (!Create(args)) return false;
  // The style lacks WS_VISIBLE, so the sizing happens before the window is shown.
  SizeClientAndCentre(hwnd_, widthTwips, heightTwips);
  return true;
}

Window* Window::FromHandle(HWND window) {
  return reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
      break;
    case WM_TIMER:
      if (OnTimer(static_cast<UINT_PTR>(wParam))) return 0;
      break;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // The icons go on before the display's own window is made, which then starts with them: set afterwards,
    // they are converted and sent to the display again (some ten milliseconds of the start under Wine).
    if (self->creationIcons_.big) {
      ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(self->creationIcons_.big));
      ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(self->creationIcons_.small));
    }
  } else {
    self = FromHandle(window);
  }
  // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet.
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);

  if (message == WM_NCDESTROY) {
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Cleared only after OnMessage, which still needs the handle; self is not touched once
    // OnDestroyed has run.
    self->hwnd_ = nullptr;
    self->OnDestroyed();
    return result;
  }
  return self->OnMessage(message, wParam, lParam);
}

int RunMessageLoop() {
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) DispatchWithDialogKeys(message);
  return static_cast<int>(message.wParam);
}

}  // namespace tovrek::win
