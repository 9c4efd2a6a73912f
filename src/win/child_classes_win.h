#pragma once
// What the program's own child classes (labels and panels) share with the control code: their class names, the
// message that lets a drawn backdrop go, and the stacking that keeps labels under every other control.
#include <windows.h>

namespace tovrek::win {

inline constexpr wchar_t kLabelClass[] = L"TovrekLabel";
inline constexpr wchar_t kPanelClass[] = L"TovrekPanel";
// To a label or a panel: let the drawn backdrop (or the piece of it) go; it is drawn again when next painted.
inline constexpr UINT kDropBackdropMessage = WM_USER + 3;

// Registers one of the classes, with the arrow cursor and no background brush (once: a class that is registered
// already stays as it is). True when the class can be used.
bool RegisterChildClass(const wchar_t* className, WNDPROC procedure);
// True when `window` is of the class `className`.
bool HasClass(HWND window, const wchar_t* className);
// The label highest in z-order among `window`'s siblings, other than `window` itself.
HWND TopLabelBesides(HWND window);
// Puts `window` directly above the top label (or at the bottom when there is none).
void StackJustAboveLabels(HWND window);

}  // namespace tovrek::win
