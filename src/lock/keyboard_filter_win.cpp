#include "lock/keyboard_filter_win.h"

#include "lock/key_filter.h"

namespace tovrek::lock {
namespace {

bool IsKeyMessage(WPARAM message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// The asynchronous state: the thread's own key state is not kept up to date for other windows' keys.
bool KeyHeld(int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

LRESULT CALLBACK KeyboardFilterProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && IsKeyMessage(wParam)) {
    const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const KeyEvent event{.hookCode = code,
                         .message = static_cast<uint32_t>(wParam),
                         .vkCode = record->vkCode,
                         .flags = record->flags,
                         .ctrlHeld = KeyHeld(VK_CONTROL),
                         .altHeld = KeyHeld(VK_MENU)};
    if (ShouldSwallowKey(event)) return 1;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

HHOOK InstallLowLevelKeyboardHook(HOOKPROC proc) {
  return ::SetWindowsHookExW(WH_KEYBOARD_LL, proc, ::GetModuleHandleW(nullptr), 0);
}

bool KeyboardFilter::Install(const HookInstaller& installer) {
  if (!hook_ && installer) hook_.reset(installer(&KeyboardFilterProc));
  return Installed();
}

}  // namespace tovrek::lock
