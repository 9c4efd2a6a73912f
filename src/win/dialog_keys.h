#pragma once
// Dialog keys in windows that are not dialogs: which button Enter presses, and the focus kept across
// activations.
#include <windows.h>

namespace tovrek::win {

// The button Enter presses: the push button that has the focus, else the window's default button. The reply
// to DM_GETDEFID is MAKELRESULT(EnterButtonId(...), DC_HASDEFID).
int EnterButtonId(HWND window, int defaultId);

// Keeps the control that had the focus while a window is inactive and gives the focus back on activation,
// as dialogs do; the first activation focuses `first`.
class FocusKeeper {
 public:
  // For WM_ACTIVATE; true when handled.
  bool OnActivate(HWND window, WPARAM wParam, HWND first);

 private:
  HWND last_ = nullptr;
};

}  // namespace tovrek::win
