#pragma once
// Real input for window tests: mouse moves, clicks and keys go through SendInput, so controls see them in the
// order and form a user's input takes, and the test pumps the thread's messages as the program's own loop does.
#include <windows.h>

#include <functional>
#include <string_view>
#include <vector>

namespace tovrek::testing {

inline void SendMouse(DWORD flags, POINT at) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Normalised coordinates: 0 is the first pixel, 65535 the last.
  input.mi.dx = ::MulDiv(at.x, 65535, width - 1);
  input.mi.dy = ::MulDiv(at.y, 65535, height - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  ::SendInput(1, &input, sizeof input);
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

inline void MoveMouseTo(POINT at) { SendMouse(0, at); }
inline void ClickAt(POINT at) {
  SendMouse(0, at);
  SendMouse(MOUSEEVENTF_LEFTDOWN, at);
  SendMouse(MOUSEEVENTF_LEFTUP, at);
}
inline void Click(HWND control) { ClickAt(CentreOf(control)); }

inline void PressKey(WORD key) {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}
inline void TypeText(std::wstring_view text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wScan = c;
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Dispatches the pending messages as the program's loop does: keys first go through IsDialogMessage of their
// top-level window (Tab, Enter and the default button).
inline void PumpAsProgram(int maxMessages = 10000) {
  MSG message{};
  while (maxMessages-- > 0 && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && ::IsDialogMessageW(root, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Pumps until `done` holds or `timeoutMs` passes.
inline bool PumpAsProgramUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!done()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    PumpAsProgram();
  }
  return true;
}

// Pumps until no message has come for `quietMs` (at most `timeoutMs`): for input whose effect is that nothing
// happens.
inline void PumpUntilQuiet(DWORD quietMs = 150, DWORD timeoutMs = 3000) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < end) {
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, quietMs, QS_ALLINPUT) == WAIT_TIMEOUT) return;
    PumpAsProgram();
  }
}

// Makes `window` the active window that keys go to; true when it is.
inline bool BringToFront(HWND window) {
  ::SetForegroundWindow(window);
  return PumpAsProgramUntil([window] { return ::GetForegroundWindow() == window; }, 2000);
}

}  // namespace tovrek::testing
