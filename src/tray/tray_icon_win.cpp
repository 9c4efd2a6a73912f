#include "tray/tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace tovrek::tray {
namespace {

// One set for the whole program.
HWND TrayOwner = nullptr;
HMENU TrayMenu = nullptr;
WNDPROC PreviousWndProc = nullptr;
NOTIFYICONDATAW TrayIconRecord{};

UINT TaskbarCreatedMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

HICON OwnerIcon(HWND owner) {
  auto icon = reinterpret_cast<HICON>(::SendMessageW(owner, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(::GetClassLongPtrW(owner, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(::GetClassLongPtrW(owner, GCLP_HICON));
  return icon;
}

void ShowOwner() {
  ::ShowWindow(TrayOwner, SW_SHOW);
}

void PopUpMenu() {
  ::SetForegroundWindow(TrayOwner);
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::TrackPopupMenu(TrayMenu, TPM_LEFTALIGN | TPM_TOPALIGN, cursor.x, cursor.y, 0, TrayOwner, nullptr);
  // Lets the menu close properly when the user clicks elsewhere.
  ::PostMessageW(TrayOwner, WM_NULL, 0, 0);
}

}  // namespace

void AddTrayIcon(HWND owner, HMENU menu) {
  TrayOwner = owner;
  TrayMenu = menu;
  PreviousWndProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TrayWndProc)));
  TrayIconRecord = {};
  TrayIconRecord.cbSize = sizeof TrayIconRecord;
  TrayIconRecord.hWnd = owner;
  TrayIconRecord.uID = 0;
  TrayIconRecord.hIcon = OwnerIcon(owner);
  TrayIconRecord.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  TrayIconRecord.uCallbackMessage = kTrayCallbackMessage;
  ::Shell_NotifyIconW(NIM_ADD, &TrayIconRecord);
}

void SetTrayTip(std::wstring_view tip) {
  constexpr size_t kTipCapacity = sizeof TrayIconRecord.szTip / sizeof TrayIconRecord.szTip[0];
  const size_t length = tip.size() < kTipCapacity ? tip.size() : kTipCapacity - 1;
  std::fill(std::begin(TrayIconRecord.szTip), std::end(TrayIconRecord.szTip), L'\0');
  tip.copy(TrayIconRecord.szTip, length);
  TrayIconRecord.uFlags = NIF_TIP;
  ::Shell_NotifyIconW(NIM_MODIFY, &TrayIconRecord);
}

void RemoveTrayIcon() {
  if (!TrayOwner) return;
  TrayIconRecord.uFlags = 0;
  ::Shell_NotifyIconW(NIM_DELETE, &TrayIconRecord);
  ::SetWindowLongPtrW(TrayOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousWndProc));
  TrayOwner = nullptr;
  TrayMenu = nullptr;
  PreviousWndProc = nullptr;
}

bool TrayIconInstalled() { return TrayOwner != nullptr; }

LRESULT CALLBACK TrayWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTrayCallbackMessage && lParam == WM_LBUTTONDBLCLK) {
    ShowOwner();
  } else if (message == kTrayCallbackMessage && lParam == WM_RBUTTONUP) {
    PopUpMenu();
    return 0;
  } else if (message == TaskbarCreatedMessage() && window == TrayOwner) {
    // Explorer restarted and forgot every icon: add ours again, tip included, so a hidden program
    // never becomes unreachable.
    const UINT flags = TrayIconRecord.uFlags;
    TrayIconRecord.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    ::Shell_NotifyIconW(NIM_ADD, &TrayIconRecord);
    TrayIconRecord.uFlags = flags;
  }
  WNDPROC previous = PreviousWndProc;
  if (!previous) return ::DefWindowProcW(window, message, wParam, lParam);
  return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace tovrek::tray
