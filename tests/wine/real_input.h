#pragma once
// Real input for window tests: keys and clicks go in through SendInput and come out of the thread's own
// message loop, pumped as the program pumps it (the dialog manager sees every message first).
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tovrek::testing {

// One pass over the pending messages, as the program's message loop handles them.
inline void PumpLikeTheProgram(int maxMessages = 10000) {
  MSG message{};
  while (maxMessages-- > 0 && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && ::IsDialogMessageW(root, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Pumps until `done` holds or `timeoutMs` passes, waiting on messages rather than sleeping.
inline bool PumpLikeTheProgramUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!done()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    PumpLikeTheProgram();
  }
  return true;
}

struct KeyStroke {
  WORD vk;
  bool up;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

inline bool IsExtendedKey(WORD vk) {
  switch (vk) {
    case VK_LWIN: case VK_RWIN: case VK_APPS: case VK_DELETE: case VK_RMENU: case VK_RCONTROL:
    case VK_INSERT: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
      return true;
    default:
      return false;
  }
}

inline void SendKeyStrokes(const std::vector<KeyStroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const KeyStroke& stroke : strokes) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = stroke.vk;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(stroke.vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (stroke.up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(stroke.vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(input);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Presses the keys in order and releases them in reverse order (a chord such as Alt+Tab), or a single key.
inline std::vector<KeyStroke> Chord(std::initializer_list<WORD> keys) {
  std::vector<KeyStroke> strokes;
  for (WORD vk : keys) strokes.push_back({vk, false});
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) strokes.push_back({*it, true});
  return strokes;
}
inline void PressChord(std::initializer_list<WORD> keys) { SendKeyStrokes(Chord(keys)); }

// Types lower-case letters, digits and blanks by their keys.
inline void TypeKeys(std::wstring_view text) {
  std::vector<KeyStroke> strokes;
  for (wchar_t c : text) {
    const WORD vk = static_cast<WORD>(::VkKeyScanW(c) & 0xFF);
    strokes.push_back({vk, false});
    strokes.push_back({vk, true});
  }
  SendKeyStrokes(strokes);
}

// A left click at a point of the primary screen.
inline void ClickAt(POINT point) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3]{};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dx = ::MulDiv(point.x, 65535, width - 1);
  inputs[0].mi.dy = ::MulDiv(point.y, 65535, height - 1);
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(3, inputs, sizeof(INPUT));
}
inline POINT CentreOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
inline void ClickOn(HWND window) { ClickAt(CentreOf(window)); }

// Waits until every input sent so far has been handled: a sentinel key (F24, which nothing uses) is sent, a
// low-level hook of its own sees it go by, and the queue is pumped empty after it.
class InputSettler {
 public:
  static bool Settle(DWORD timeoutMs = 5000) {
    seen_ = false;
    HHOOK hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, &Proc, ::GetModuleHandleW(nullptr), 0);
    if (!hook) return false;
    SendKeyStrokes({{VK_F24, false}, {VK_F24, true}});
    const bool seen = PumpLikeTheProgramUntil([] { return seen_; }, timeoutMs);
    ::UnhookWindowsHookEx(hook);
    PumpLikeTheProgram();
    return seen;
  }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->vkCode == VK_F24 &&
        (wParam == WM_KEYUP || wParam == WM_SYSKEYUP))
      seen_ = true;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline bool seen_ = false;
};
inline bool Settle(DWORD timeoutMs = 5000) { return InputSettler::Settle(timeoutMs); }

// Releases the modifier keys, so that a failed test leaves none held for the next.
inline void ReleaseModifiers() {
  SendKeyStrokes({{VK_LMENU, true}, {VK_RMENU, true}, {VK_LCONTROL, true}, {VK_LSHIFT, true}});
}

}  // namespace tovrek::testing
