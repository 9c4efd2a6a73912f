#pragma once
// Real input for the Win32 tests: SendInput mouse clicks and keystrokes, which Wine turns into hardware events
// for the window under the pointer or the window with the keyboard focus, in the order real controls see them.
// Each call waits (pumping) until the input has been taken from the queue.
#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "fakes.h"

namespace tovrek::testing {

// Brings `window` to the front so that the keyboard goes to it.
inline void BringToFront(HWND window) {
  HWND root = ::GetAncestor(window, GA_ROOT);
  ::SetForegroundWindow(root);
  ::SetActiveWindow(root);
  PumpPending();
}

// Pumps until the posted input has been read by the thread (or 2 s pass), then runs what it caused.
inline void PumpInput() {
  PumpUntil([] { return ::GetQueueStatus(QS_INPUT) == 0; }, 2000);
  PumpPending();
}

inline void MovePointerTo(POINT screen) {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = static_cast<LONG>(((screen.x - left) * 65536LL + width / 2) / width);
  move.mi.dy = static_cast<LONG>(((screen.y - top) * 65536LL + height / 2) / height);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  ::SendInput(1, &move, sizeof move);
  PumpInput();
}

// A left click at `clientPoint` of `window`.
inline void ClickAt(HWND window, POINT clientPoint) {
  POINT screen = clientPoint;
  ::ClientToScreen(window, &screen);
  MovePointerTo(screen);
  INPUT buttons[2]{};
  buttons[0].type = buttons[1].type = INPUT_MOUSE;
  buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, buttons, sizeof(INPUT));
  PumpInput();
}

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
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  PumpInput();
}

// Types `text` as Unicode keystrokes into the focused control.
inline void TypeText(std::wstring_view text) {
  std::vector<INPUT> inputs;
  for (wchar_t character : text) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(input);
    input.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  PumpInput();
}

}  // namespace tovrek::testing
