// The floor of the start-up benchmark: the smallest Win32 program that shows a window of the main
// window's size, built and run the same way as the product.
#include <windows.h>

#include "bare_window_win.h"
#include "win/startup_trace.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  tovrek::win::BeginStartupTrace();
  tovrek::win::MarkStartupStep("entered");
  HWND window = tovrek::bench::MakeBareWindow(instance, L"Tovrek2010.Floor", L"Floor");
  tovrek::win::MarkStartupStep("main_window");
  ::ShowWindow(window, SW_SHOW);
  tovrek::win::MarkStartupStep("shown");
  ::UpdateWindow(window);
  tovrek::win::MarkStartupStep("first_paint");
  tovrek::win::FinishStartupTrace();
  return tovrek::bench::RunBareMessageLoop();
}
