#pragma once
// The lock screen's keyboard filter: a system-wide low-level keyboard hook that drops task-switching and
// system keys (the rule is ShouldSwallowKey) while the screen is locked.
#include <windows.h>

#include <functional>

#include "win/unique_handle.h"

namespace tovrek::lock {

// The hook procedure: drops what ShouldSwallowKey says (result 1), passes everything else on.
LRESULT CALLBACK KeyboardFilterProc(int code, WPARAM wParam, LPARAM lParam);

// Installs `proc` as a low-level keyboard hook; null when the system refuses.
using HookInstaller = std::function<HHOOK(HOOKPROC proc)>;
// The system's own: SetWindowsHookExW(WH_KEYBOARD_LL, proc, this module, every thread).
HHOOK InstallLowLevelKeyboardHook(HOOKPROC proc);

using UniqueHook = win::UniqueHandle<win::NullIsInvalid<HHOOK, ::UnhookWindowsHookEx>>;

// Owns the filter's hook: installed by Install, removed by Release or at the end of the owner's life.
class KeyboardFilter {
 public:
  KeyboardFilter() = default;
  KeyboardFilter(const KeyboardFilter&) = delete;
  KeyboardFilter& operator=(const KeyboardFilter&) = delete;

  // True when the filter is in place afterwards (installing twice keeps the one hook).
  bool Install(const HookInstaller& installer);
  void Release() noexcept { hook_.reset(); }
  bool Installed() const noexcept { return static_cast<bool>(hook_); }

 private:
  UniqueHook hook_;
};

}  // namespace tovrek::lock
