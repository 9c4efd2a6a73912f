#pragma once
// The notification-area icon with its tip and its menu. The icon exists exactly as long as the object: it is
// added by the constructor and deleted by the destructor. While it lives, it subclasses the owner window (as
// every other part that handles the window's messages does, each with its own subclass id) to take the icon's
// callback message; every message goes on to the window's own procedure.  The destructor removes the subclass,
// in whatever order the others are removed.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "win/unique_handle.h"

namespace tovrek::tray {

inline constexpr UINT kTrayCallbackMessage = WM_USER + 1001;  // 2025

// The menu's items, top to bottom (separators between the groups).
enum class MenuCommand { Show, Hide, ShutDown, Restart, LogOff, Settings, Website, Quit };

class TrayIcon {
 public:
  // `onCommand` receives the chosen menu item, and Show for a double click on the icon.
  TrayIcon(HWND owner, HICON icon, std::function<void(MenuCommand)> onCommand);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // The tip; longer texts are cut to what the notification area holds. Setting the same text again does nothing.
  void SetTip(std::wstring_view tip);
  const std::wstring& Tip() const { return tip_; }
  // A note in the icon's balloon, titled with the product's name, which the notification area shows a while.
  void ShowBalloon(std::wstring_view text);
  const std::wstring& Balloon() const { return balloon_; }
  HMENU Menu() const { return menu_.get(); }
  // The menu item id of a command, and back (0 / false for none).
  static UINT ItemId(MenuCommand command);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR object);
  bool Notify(DWORD operation, UINT flags);
  void PopUpMenu();

  HWND owner_;
  HICON icon_;
  std::function<void(MenuCommand)> onCommand_;
  win::UniqueMenu menu_;
  std::wstring tip_;
  std::wstring balloon_;  // the last balloon's text
};

}  // namespace tovrek::tray
