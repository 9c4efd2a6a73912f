#pragma once
// What the program's windows share with dialogs without being dialogs: the button Enter presses, the control
// that gets the focus back on activation, and a modal wait that keeps the thread's other windows running.
#include <windows.h>

#include <functional>

#include "win/controls.h"

namespace tovrek::win {

// The button Enter presses in `window`: the push button that has the focus (anywhere inside the window),
// else `defaultId` (0 for none). The reply to DM_GETDEFID is MAKELRESULT(EnterButtonId(...), DC_HASDEFID).
int EnterButtonId(HWND window, int defaultId);
// The reply to DM_GETDEFID for `defaultId` (0: no default button, only a focused one).
LRESULT DefaultButtonReply(HWND window, int defaultId);

// Keeps the control that had the focus while a window is inactive and gives the focus back on activation,
// as dialogs do; the first activation focuses `first`.
class FocusKeeper {
 public:
  // For WM_ACTIVATE; true when handled.
  bool OnActivate(HWND window, WPARAM wParam, HWND first);
  // Forgets the kept control (the window's controls are gone).
  void Reset() { last_ = nullptr; }

 private:
  HWND last_ = nullptr;
};

// Gives the keyboard focus back, when a modal window closes, to the control that had it when the window opened
// (a message box or a file dialog takes the focus from its owner, which gets none back by itself). Nothing
// happens when that control is gone, hidden or disabled by then.
class KeptFocus {
 public:
  KeptFocus() : control_(::GetFocus()) {}
  ~KeptFocus();
  KeptFocus(const KeptFocus&) = delete;
  KeptFocus& operator=(const KeptFocus&) = delete;

 private:
  HWND control_;
};

// What every small window of the program answers alike: Enter presses the focused push button, else
// `defaultButton`; Escape (which the dialog keys turn into IDCANCEL) acts as the close box; activation gives the
// focus back to the control that had it (the first time to `firstFocus`); the backdrop paints under the controls.
class DialogManners {
 public:
  // For the window procedure, before its own cases. True when handled; `result` holds the reply.
  bool Handle(HWND window, UINT message, WPARAM wParam, const Backdrop& backdrop, int defaultButton, HWND firstFocus,
              LRESULT& result);
  // The window's controls are gone.
  void Reset() { focus_.Reset(); }

 private:
  FocusKeeper focus_;
};

// Before a part of a window is hidden: the keyboard focus leaves it for `next`, so Enter and Space never press
// a control nobody can see.
void MoveFocusOutOf(HWND hiding, HWND next);

// Dispatches one message, letting its top-level window handle the dialog keys (Tab, Enter, Esc) first.
void DispatchWithDialogKeys(MSG& message);

// Runs the thread's messages (with the dialog keys of every window) until `done` holds. A WM_QUIT met on the
// way ends the wait and is posted again for the outer loop. False when it ended by WM_QUIT or an error.
bool RunModalLoop(const std::function<bool()>& done);

}  // namespace tovrek::win
