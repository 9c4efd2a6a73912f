#pragma once
// What the lock screen does, apart from how it is drawn: the password, kept in memory only and overwritten
// whenever a copy is let go; the keyboard filter while locked; the task manager's file held while the window
// is on the screen; the main window hidden from locking until the user is back; and the window's two timers,
// which put it back on top at every tick while it is shown and hide the password panel at every tick while
// it is locked. The window tells it what happens and draws the outcome.
#include <windows.h>

#include <string>

#include "lock/keyboard_filter_win.h"
#include "lock/lock_services_win.h"
#include "win/unique_handle.h"

namespace tovrek::lock {

class LockSession {
 public:
  static constexpr UINT_PTR kTopmostTimer = 1;    // back on top
  static constexpr UINT_PTR kPanelHideTimer = 2;  // the password panel hides

  enum class LockResult {
    NoPassword,  // nothing was typed: nothing happens
    NoFilter,    // the keyboard filter could not be installed: the screen stays unlocked
    Locked,
  };
  // What a tick of the window's timers asks of the window beyond what the session did itself.
  enum class Tick { Nothing, HidePanel };

  explicit LockSession(LockServices& services) : services_(services) {}
  LockSession(const LockSession&) = delete;
  LockSession& operator=(const LockSession&) = delete;

  bool IsLocked() const noexcept { return locked_; }
  bool HoldsTaskManager() const noexcept { return static_cast<bool>(taskManager_); }
  // "退出" and Escape leave only before locking; afterwards only the password does.
  bool MayLeave() const noexcept { return !locked_; }

  // `window` came on the screen or left it. Only a window on the screen holds the task manager's file and
  // stays on top; the hidden one of the transparency preview neither holds the file nor wakes the program.
  void OnShown(HWND window, bool shown);
  // Locks `window` with `typed` as the password: the filter holds, the main window is hidden and the panel
  // hides at every tick. Every copy of `typed` that the session does not keep is overwritten.
  LockResult Lock(HWND window, std::wstring typed);
  // True when `typed` is the password, letter case and blanks included: the screen is unlocked (filter
  // released, password forgotten) and the window is to close. `typed` is overwritten either way.
  bool Unlock(HWND window, std::wstring typed);
  // The user is done with the lock window (unlocked it, or left before locking) and it has closed: the main
  // window comes back. Not so when the window is unloaded, the path before a power action.
  void ReturnToMainWindow() const;
  // `window` is going: its timers stop, the task manager is let go, the filter released, the password
  // forgotten.
  void End(HWND window);
  // A tick of `window`'s timer `id`.
  Tick OnTimer(HWND window, UINT_PTR id);

 private:
  void ReleaseLock(HWND window);

  LockServices& services_;
  win::UniqueFile taskManager_;
  KeyboardFilter filter_;
  std::wstring password_;
  bool locked_ = false;
};

}  // namespace tovrek::lock
