// The floor of the start-up benchmark: the smallest Win32 program that shows a window of the main
// window's size, built and run the same way as the product.
#include <windows.h>

#include "win/startup_trace.h"

namespace {

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  tovrek::win::BeginStartupTrace();
  tovrek::win::MarkStartupStep("entered");
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = FloorProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"Tovrek2010.Floor";
  ::RegisterClassExW(&windowClass);
  HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"Floor", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 530, 310, nullptr, nullptr, instance, nullptr);
  tovrek::win::MarkStartupStep("main_window");
  ::ShowWindow(window, SW_SHOW);
  tovrek::win::MarkStartupStep("shown");
  ::UpdateWindow(window);
  tovrek::win::MarkStartupStep("first_paint");
  tovrek::win::FinishStartupTrace();
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
