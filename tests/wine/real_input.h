#pragma once
// Real input for the Win32 tests: SendInput mouse clicks and keystrokes, which Wine turns into hardware events
// for the window under the pointer or the window with the keyboard focus, in the order real controls see them.
// Each call waits (pumping) until the input has been taken from the queue.
#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fakes.h"
#include "input_events.h"

namespace tovrek::testing {

// Makes `window`'s top-level window the active one that keys go to; true when it is.
inline bool BringToFront(HWND window) {
  HWND root = ::GetAncestor(window, GA_ROOT);
  ::SetForegroundWindow(root);
  ::SetActiveWindow(root);
  return PumpUntil([root] { return ::GetForegroundWindow() == root; }, 2000);
}

// Pumps until no message has come for `quietMs` (at most `timeoutMs`): for input whose effect is that nothing
// happens.
inline void PumpUntilQuiet(DWORD quietMs = 150, DWORD timeoutMs = 3000) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < end) {
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, quietMs, QS_ALLINPUT) == WAIT_TIMEOUT) return;
    PumpPending();
  }
}

inline POINT ScreenPoint(HWND window, POINT clientPoint) {
  ::ClientToScreen(window, &clientPoint);
  return clientPoint;
}
inline POINT CentreOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A point on the close box of `window`'s caption, found the way the system finds it (hit testing).
inline POINT CloseBoxOf(HWND window) {
  RECT frame{};
  ::GetWindowRect(window, &frame);
  const int y = frame.top + ::GetSystemMetrics(SM_CYFIXEDFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = frame.right - 1; x > frame.left; --x) {
    const LRESULT hit = ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    if (hit == HTCLOSE) return {x - ::GetSystemMetrics(SM_CXSIZE) / 4, y};
  }
  return {frame.right - ::GetSystemMetrics(SM_CXSIZE), y};
}

// Counts the button and key releases the thread takes from its queue, in whatever message loop runs (a
// menu's, a dialog's): the input goes round the X server and arrives a little later than SendInput returns.
class InputWatch {
 public:
  static int Releases() {
    Install();
    return releases_;
  }

 private:
  static void Install() {
    static HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &Proc, nullptr, ::GetCurrentThreadId());
    (void)hook;
  }
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
      const UINT message = reinterpret_cast<const MSG*>(lParam)->message;
      if (message == WM_LBUTTONUP || message == WM_NCLBUTTONUP || message == WM_KEYUP || message == WM_SYSKEYUP)
        ++releases_;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline int releases_ = 0;
};

// Sends `inputs` and pumps until `releases` button or key releases among them have been taken from the queue
// (or 3 s pass), then runs what they caused.
inline void SendAndPump(const std::vector<INPUT>& inputs, int releases) {
  const int before = InputWatch::Releases();
  ::SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
  PumpUntil([&] { return InputWatch::Releases() - before >= releases; }, 3000);
  PumpPending();
}

// Moves the pointer to `screen` and waits until it is there.
inline void MovePointerTo(POINT screen) {
  const INPUT move = PointerMove(screen);
  ::SendInput(1, const_cast<INPUT*>(&move), sizeof move);
  auto there = [&] {
    POINT now{};
    ::GetCursorPos(&now);
    return now.x == screen.x && now.y == screen.y;
  };
  PumpUntil(there, 3000);
  PumpUntil([] { return false; }, 60);  // lets the display's own report of the move arrive
  if (!there()) {
    ::SendInput(1, const_cast<INPUT*>(&move), sizeof move);
    PumpUntil(there, 3000);
  }
  PumpPending();
}

// A left click at the point `screen` of the screen.
inline void ClickAt(POINT screen) {
  // The pointer first, settled where it is to be: the display reports a move back a little later.
  MovePointerTo(screen);
  SendAndPump({PointerButtonAt(screen, MOUSEEVENTF_LEFTDOWN), PointerButtonAt(screen, MOUSEEVENTF_LEFTUP)}, 1);
}

// The left button pressed at `from` and released at `to` (screen points).
inline void PressAndReleaseAt(POINT from, POINT to) {
  MovePointerTo(from);
  INPUT down = PointerButtonAt(from, MOUSEEVENTF_LEFTDOWN);
  ::SendInput(1, &down, sizeof down);
  // The pointer moves, and has arrived, before the button goes up.
  MovePointerTo(to);
  SendAndPump({PointerButtonAt(to, MOUSEEVENTF_LEFTUP)}, 1);
}

// A left click at `clientPoint` of `window`.
inline void ClickAt(HWND window, POINT clientPoint) { ClickAt(ScreenPoint(window, clientPoint)); }
inline void MoveMouseTo(POINT screen) { MovePointerTo(screen); }

// A left click in the middle of `control`.
inline void Click(HWND control) {
  RECT client{};
  ::GetClientRect(control, &client);
  ClickAt(control, POINT{(client.right - client.left) / 2, (client.bottom - client.top) / 2});
}

// One key pressed and released, with `modifiers` held around it.
inline void PressKey(WORD key, std::initializer_list<WORD> modifiers = {}) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  for (WORD modifier : modifiers) add(modifier, false);
  add(key, false);
  add(key, true);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) add(*it, true);
  SendAndPump(inputs, static_cast<int>(modifiers.size()) + 1);
}

// Types `text` as Unicode keystrokes into the focused control.
inline void TypeText(std::wstring_view text) { SendAndPump(TextInputs(text), static_cast<int>(text.size())); }

// Sends the strokes without waiting: for keys a filter may swallow (then call Settle).
inline void SendKeyStrokes(const std::vector<KeyStroke>& strokes) {
  std::vector<INPUT> inputs = KeyInputs(strokes);
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline void PressChord(std::initializer_list<WORD> keys) { SendKeyStrokes(Chord(keys)); }

// Types lower-case letters, digits and blanks by their keys (not as Unicode characters).
inline void TypeKeys(std::wstring_view text) {
  std::vector<KeyStroke> strokes;
  for (wchar_t c : text) {
    const WORD vk = static_cast<WORD>(::VkKeyScanW(c) & 0xFF);
    strokes.push_back({vk, false});
    strokes.push_back({vk, true});
  }
  SendKeyStrokes(strokes);
}

// Waits until every input sent so far has been handled, whether or not a window saw it: a sentinel key (F24,
// which nothing uses) is sent, a low-level hook of its own sees it go by, and the queue is pumped empty after.
class InputSettler {
 public:
  static bool Settle(DWORD timeoutMs = 5000) {
    seen_ = false;
    HHOOK hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, &Proc, ::GetModuleHandleW(nullptr), 0);
    if (!hook) return false;
    SendKeyStrokes({{VK_F24, false}, {VK_F24, true}});
    const bool seen = PumpUntil([] { return seen_; }, timeoutMs);
    ::UnhookWindowsHookEx(hook);
    PumpPending();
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

// Keys typed on the display itself (xdotool's XTEST keys, named as xdotool names them: "Down Return"), which come
// to Wine as a keyboard's do: through the display's input focus. SendInput hands its keys to the thread in front
// inside Wine and cannot show what a real keyboard misses. Returns once xdotool is started: Wine gives no handle
// to wait on a Unix program with, so the caller waits for what the keys do.
inline bool TypeOnTheDisplay(const std::wstring& keys) {
  std::wstring command = L"/usr/bin/xdotool key --delay 30 " + keys;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  if (process.hThread) ::CloseHandle(process.hThread);
  if (process.hProcess) ::CloseHandle(process.hProcess);
  return true;
}

// Releases the modifier keys, so that a failed test leaves none held for the next.
inline void ReleaseModifiers() {
  SendKeyStrokes({{VK_LMENU, true}, {VK_RMENU, true}, {VK_LCONTROL, true}, {VK_LSHIFT, true}});
}

inline void ClickOn(HWND window) { Click(window); }

}  // namespace tovrek::testing
