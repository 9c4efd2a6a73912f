#include "lock/lock_session_win.h"

namespace tovrek::lock {
namespace {

// Overwrites a password's characters before the text lets its buffer go.
void Wipe(std::wstring& text) {
  if (!text.empty()) ::SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
  text.clear();
}

}  // namespace

void LockSession::OnShown(HWND window, bool shown) {
  if (!shown) {
    taskManager_.reset();
    ::KillTimer(window, kTopmostTimer);
    return;
  }
  if (!taskManager_ && !services_.taskManagerPath.empty()) {
    // An existing file only, shared with nobody who wants to read or run it. A refused open is no obstacle.
    taskManager_.reset(::CreateFileW(services_.taskManagerPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  ::SetTimer(window, kTopmostTimer, services_.topmostIntervalMs, nullptr);
}

LockSession::LockResult LockSession::Lock(HWND window, std::wstring typed) {
  if (typed.empty()) return LockResult::NoPassword;
  // Without the filter the lock would protect nothing.
  if (!filter_.Install(services_.installHook)) {
    Wipe(typed);
    return LockResult::NoFilter;
  }
  // Copied rather than moved, so that the typed text's own buffer is overwritten too.
  Wipe(password_);
  password_.assign(typed);
  Wipe(typed);
  locked_ = true;
  if (services_.hideMainWindow) services_.hideMainWindow();
  ::SetTimer(window, kPanelHideTimer, services_.panelHideIntervalMs, nullptr);
  return LockResult::Locked;
}

bool LockSession::Unlock(HWND window, std::wstring typed) {
  const bool matches = typed == password_;
  Wipe(typed);
  if (matches) ReleaseLock(window);
  return matches;
}

void LockSession::ReturnToMainWindow() const {
  if (services_.showMainWindow) services_.showMainWindow();
}

void LockSession::End(HWND window) {
  ReleaseLock(window);
  OnShown(window, false);
}

LockSession::Tick LockSession::OnTimer(HWND window, UINT_PTR id) {
  if (id == kTopmostTimer) {
    // Above any topmost window that came up since the last tick.
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return Tick::Nothing;
  }
  return id == kPanelHideTimer ? Tick::HidePanel : Tick::Nothing;
}

void LockSession::ReleaseLock(HWND window) {
  ::KillTimer(window, kPanelHideTimer);
  filter_.Release();
  Wipe(password_);
  locked_ = false;
}

}  // namespace tovrek::lock
