#pragma once
// The program's own skin: attached to each window first thing when it loads, it draws the window's push
// buttons in the product's look (rounded, with a gradient; the main window's style 1 is a deeper blue than
// the style 2 of every other window).
#include <windows.h>

namespace tovrek::win {

enum class SkinStyle { Main = 1, Other = 2 };

void ApplySkin(HWND window, SkinStyle style);
// True while a skin is attached to `window`.
bool SkinAttached(HWND window);
// 0 when no skin is attached.
int SkinStyleOf(HWND window);
// Detaches the skin (the clean-up when the main window closes).
void ResetSkin(HWND window);

}  // namespace tovrek::win
