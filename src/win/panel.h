#pragma once
// Panels: picture boxes that paint their backdrop and hold controls of their own.
#include <windows.h>

#include "win/backdrop.h"
#include "win/layout.h"

namespace tovrek::win {

// A picture box that paints its backdrop and routes its children's notifications to its own parent.
HWND CreatePanel(HWND parent, const Place& place, int id, Backdrop backdrop);
// Frees the drawn backdrops of the panels on `window` and the pieces its labels keep, for a window that is
// hidden: they are drawn again when it shows. (A window frees its own backdrop with Backdrop::DropCache.)
void DropPanelBackdrops(HWND window);

}  // namespace tovrek::win
