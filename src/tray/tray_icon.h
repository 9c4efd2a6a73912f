#pragma once
// The notification-area icon. The main window's procedure is replaced by TrayWndProc, which takes the
// icon's callback message and forwards everything else to the procedure it replaced.
#include <windows.h>

#include <string_view>

namespace tovrek::tray {

inline constexpr UINT kTrayCallbackMessage = WM_USER + 1001;  // 2025

// Installs TrayWndProc on `owner` and adds the icon (the owner's icon, an empty tip).
void AddTrayIcon(HWND owner, HMENU menu);
void SetTrayTip(std::wstring_view tip);
// Deletes the icon and puts the owner's old window procedure back.
void RemoveTrayIcon();
// True between AddTrayIcon and RemoveTrayIcon.
bool TrayIconInstalled();

LRESULT CALLBACK TrayWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tovrek::tray
