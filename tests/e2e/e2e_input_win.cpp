// The drivers' hands: the pointer moved and clicked, buttons pressed, keys typed, all as real input (SendInput),
// and the driver's own keyboard hook.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <vector>

#include "e2e_driver_win.h"

namespace tovrek::e2e {

namespace {

// What the driver's keyboard hook has seen: the keys since the last PassedOf, and whether F24 came by.
std::vector<tovrek::testing::KeyStroke> watchedKeys;
bool sentinelSeen = false;

// Where and when the driver last pressed the left button.
POINT lastPress{};
ULONGLONG lastPressTick = 0;
constexpr DWORD kDoubleClickMarginMs = 100;

// Presses the left button, as a click of its own. Two presses close together in time and place are a
// double-click by the system's rules: the second comes to the window as WM_LBUTTONDBLCLK, which a closed
// drop-down list takes no action on (under Wine). So a press near the one before waits until the double-click
// time has passed since that one.
void PressLeftButton(POINT screen) {
  const bool nearby = std::abs(screen.x - lastPress.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
                      std::abs(screen.y - lastPress.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK);
  const ULONGLONG apart = ULONGLONG{::GetDoubleClickTime()} + kDoubleClickMarginMs;
  const ULONGLONG since = ::GetTickCount64() - lastPressTick;
  if (lastPressTick != 0 && nearby && since < apart)
    WaitFor(
        static_cast<DWORD>(apart - since), [] { return false; }, 10);
  SendInputs({testing::PointerButtonAt(screen, MOUSEEVENTF_LEFTDOWN)});
  lastPress = screen;
  lastPressTick = ::GetTickCount64();
}

bool PointerAt(POINT point) {
  POINT now{};
  ::GetCursorPos(&now);
  return now.x == point.x && now.y == point.y;
}

}  // namespace

void SendInputs(const std::vector<INPUT>& inputs) {
  ::SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
}

// Lets go of a mouse button or modifier key the system still holds down (left so by an earlier run of a driver
// or a test that ended mid-press), as a user's hand is off the keyboard and mouse before a click; says so when
// there was one.
void ReleaseHeldInput() {
  std::vector<INPUT> releases;
  if (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
    INPUT up{};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    releases.push_back(up);
  }
  std::vector<testing::KeyStroke> keys;
  for (const WORD vk : {VK_LMENU, VK_RMENU, VK_LCONTROL, VK_RCONTROL, VK_LSHIFT, VK_RSHIFT, VK_LWIN, VK_RWIN})
    if (::GetAsyncKeyState(vk) & 0x8000) keys.push_back({vk, true});
  for (const INPUT& key : testing::KeyInputs(keys)) releases.push_back(key);
  if (releases.empty()) return;
  Print(L"NOTE: " + std::to_wstring(releases.size()) + L" mouse button(s) or key(s) were still held; let go");
  SendInputs(releases);
}

void TypeKeys(const std::wstring& text) { SendInputs(testing::TextInputs(text)); }

bool MovePointerTo(POINT screen) {
  const INPUT move = testing::PointerMove(screen);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::SendInput(1, const_cast<INPUT*>(&move), sizeof move);
    // The display reports the move back a little later: the pointer must still be there after that.
    if (WaitFor(
            3000, [&] { return PointerAt(screen); }, 10)) {
      WaitFor(
          60, [] { return false; }, 10);
      if (PointerAt(screen)) return true;
    }
  }
  return false;
}

bool ClickAt(POINT screen) {
  if (!MovePointerTo(screen)) {
    Print(L"NOTE: the pointer did not reach (" + std::to_wstring(screen.x) + L", " + std::to_wstring(screen.y) + L")");
    return false;
  }
  PressLeftButton(screen);
  SendInputs({testing::PointerButtonAt(screen, MOUSEEVENTF_LEFTUP)});
  return true;
}

POINT MiddleOf(HWND window) {
  RECT frame{};
  ::GetWindowRect(window, &frame);
  return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

bool Click(HWND window) {
  const POINT middle = MiddleOf(window);
  if (::WindowFromPoint(middle) != window)
    Print(L"NOTE: another window lies over the middle of \"" + TextOf(window) + L"\"");
  return ClickAt(middle);
}

bool PressButton(HWND button) {
  const POINT middle = MiddleOf(button);
  if (!MovePointerTo(middle)) {
    Print(L"NOTE: the pointer did not reach \"" + TextOf(button) + L"\"");
    return false;
  }
  auto shows = [button](LRESULT state) { return (Send(button, BM_GETSTATE, 0, 0) & state) != 0; };
  // A resting pointer lights the button up after the hover time.
  if (!WaitFor(
          3000, [&] { return shows(BST_HOT); }, 20))
    Print(L"NOTE: \"" + TextOf(button) + L"\" never lit up under the pointer");
  PressLeftButton(middle);
  const bool pressed = WaitFor(
      3000, [&] { return shows(BST_PUSHED); }, 20);
  if (!pressed) Print(L"NOTE: \"" + TextOf(button) + L"\" never showed pressed");
  SendInputs({testing::PointerButtonAt(middle, MOUSEEVENTF_LEFTUP)});
  return pressed;
}

void PressKeys(std::initializer_list<WORD> keys) { SendInputs(testing::KeyInputs(testing::Chord(keys))); }

KeyWatch::KeyWatch() : hook_(::SetWindowsHookExW(WH_KEYBOARD_LL, &Proc, ::GetModuleHandleW(nullptr), 0)) {}

KeyWatch::~KeyWatch() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
}

LRESULT CALLBACK KeyWatch::Proc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool up = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
    if (key->vkCode == VK_F24) {
      if (up) sentinelSeen = true;
    } else {
      watchedKeys.push_back({static_cast<WORD>(key->vkCode), up});
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool KeyWatch::Settle() {
  sentinelSeen = false;
  PressKeys({VK_F24});
  return WaitFor(
      kStepTimeoutMs, [] { return sentinelSeen; }, 10);
}

std::vector<testing::KeyStroke> KeyWatch::PassedOf(std::initializer_list<WORD> keys) {
  Settle();
  watchedKeys.clear();
  PressKeys(keys);
  if (!Settle()) Check(false, L"F24 sent after the keys came by the driver's keyboard hook");
  return watchedKeys;
}

}  // namespace tovrek::e2e
