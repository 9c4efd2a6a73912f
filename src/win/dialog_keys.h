#pragma once
// Keyboard habits of dialogs for windows that are not dialogs (the program's message loop runs
// IsDialogMessage on every top-level window): Enter presses the right button, and the focus comes back to
// the control that had it when the window is activated again.
#include <windows.h>

namespace tovrek::win {

// The button Enter presses: the push button that has the focus, else the window's default button `defaultId`.
// Answer DM_GETDEFID with MAKELRESULT(EnterButtonId(...), DC_HASDEFID).
int EnterButtonId(HWND window, int defaultId);

// Keeps the control that had the focus while a window is inactive and gives the focus back on activation;
// the first activation focuses `first`.
class FocusKeeper {
 public:
  // For WM_ACTIVATE; true when handled.
  bool OnActivate(HWND window, WPARAM wParam, HWND first);
  void Forget() { last_ = nullptr; }

 private:
  HWND last_ = nullptr;
};

}  // namespace tovrek::win
