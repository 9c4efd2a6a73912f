#include "tray/tray_icon.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "system/task_actions.h"
#include "win/text.h"
#include "win/unique_handle.h"

namespace tovrek::tray {
namespace {

constexpr UINT_PTR kTraySubclassId = 0x7472;  // the icon's own subclass of the owner window
constexpr UINT kFirstItemId = 2001;           // MnuShow; the others follow in the order of MenuCommand

UINT TaskbarCreatedMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

struct MenuItem {
  MenuCommand command;
  std::wstring caption;
  bool separatorBefore;
};

std::vector<MenuItem> MenuItems() {
  using system::TaskAction;
  auto actionCaption = [](TaskAction action) { return win::Widen(system::InfoOf(action).caption); };
  return {
      {MenuCommand::Show, L"显示程序", false},
      {MenuCommand::Hide, L"隐藏程序", false},
      {MenuCommand::ShutDown, actionCaption(TaskAction::ShutDown), true},
      {MenuCommand::Restart, actionCaption(TaskAction::Restart), false},
      {MenuCommand::LogOff, actionCaption(TaskAction::LogOff), false},
      {MenuCommand::Settings, L"软件设置", true},
      {MenuCommand::Website, L"软件官网", false},
      {MenuCommand::Quit, L"退出软件", true},
  };
}

}  // namespace

UINT TrayIcon::ItemId(MenuCommand command) { return kFirstItemId + static_cast<UINT>(command); }

TrayIcon::TrayIcon(HWND owner, HICON icon, std::function<void(MenuCommand)> onCommand)
    : owner_(owner), icon_(icon), onCommand_(std::move(onCommand)), menu_(::CreatePopupMenu()) {
  for (const MenuItem& item : MenuItems()) {
    if (item.separatorBefore) ::AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu_.get(), MF_STRING, ItemId(item.command), item.caption.c_str());
  }
  ::SetWindowSubclass(owner_, &Proc, kTraySubclassId, reinterpret_cast<DWORD_PTR>(this));
  Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

TrayIcon::~TrayIcon() {
  Notify(NIM_DELETE, 0);
  if (::IsWindow(owner_)) ::RemoveWindowSubclass(owner_, &Proc, kTraySubclassId);
}

bool TrayIcon::Notify(DWORD operation, UINT flags) {
  NOTIFYICONDATAW record{};
  record.cbSize = sizeof record;
  record.hWnd = owner_;
  record.uID = 0;
  record.uFlags = flags;
  record.uCallbackMessage = kTrayCallbackMessage;
  record.hIcon = icon_;
  constexpr size_t kTipCapacity = std::size(record.szTip);
  tip_.copy(record.szTip, std::min(tip_.size(), kTipCapacity - 1));
  if (flags & NIF_INFO) {
    balloon_.copy(record.szInfo, std::min(balloon_.size(), std::size(record.szInfo) - 1));
    constexpr std::wstring_view kTitle = L"Tovrek2010";
    kTitle.copy(record.szInfoTitle, kTitle.size());
    record.dwInfoFlags = NIIF_INFO;
  }
  return ::Shell_NotifyIconW(operation, &record) != FALSE;
}

void TrayIcon::ShowBalloon(std::wstring_view text) {
  balloon_ = text;
  Notify(NIM_MODIFY, NIF_INFO);
}

void TrayIcon::SetTip(std::wstring_view tip) {
  if (tip == tip_) return;
  tip_ = tip;
  Notify(NIM_MODIFY, NIF_TIP);
}

void TrayIcon::PopUpMenu() {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // The menu takes the keyboard only from a window in front. A hidden window cannot come to the front under
  // Wine: while the owner is hidden, the menu belongs to a window of one pixel at the pointer, owned by it and
  // shown only while the menu is open.
  const bool ownerShown = ::IsWindowVisible(owner_) != FALSE;
  win::UniqueWindow anchor;
  if (!ownerShown) {
    anchor.reset(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, cursor.x,
                                   cursor.y, 1, 1, owner_, nullptr, ::GetModuleHandleW(nullptr), nullptr));
  }
  const HWND menuOwner = anchor ? anchor.get() : owner_;
  ::SetForegroundWindow(menuOwner);
  const UINT chosen =
      static_cast<UINT>(::TrackPopupMenu(menu_.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                         cursor.x, cursor.y, 0, menuOwner, nullptr));
  // Lets the menu close properly when the user clicks elsewhere.
  ::PostMessageW(menuOwner, WM_NULL, 0, 0);
  anchor.reset();
  if (chosen >= kFirstItemId && chosen <= ItemId(MenuCommand::Quit))
    onCommand_(static_cast<MenuCommand>(chosen - kFirstItemId));
}

LRESULT CALLBACK TrayIcon::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR object) {
  auto* self = reinterpret_cast<TrayIcon*>(object);
  if (message == WM_NCDESTROY) {
    // The window goes before the icon: nothing of it may reach the object from now on.
    ::RemoveWindowSubclass(window, &Proc, id);
  } else if (message == kTrayCallbackMessage && lParam == WM_LBUTTONDBLCLK) {
    self->onCommand_(MenuCommand::Show);
  } else if (message == kTrayCallbackMessage && lParam == WM_RBUTTONUP) {
    self->PopUpMenu();
    return 0;
  } else if (message == TaskbarCreatedMessage()) {
    // Explorer restarted and forgot every icon: add ours again, tip included, so a hidden program never
    // becomes unreachable.
    self->Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace tovrek::tray
