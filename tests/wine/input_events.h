#pragma once
// The events of real input, as SendInput takes them: pointer moves, keys by virtual-key code and text as
// Unicode keystrokes. Shared by the Win32 tests and the end-to-end drivers, which send them each their own way.
#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

namespace tovrek::testing {

// A move of the pointer to the point `screen` of the (virtual) screen.
inline INPUT PointerMove(POINT screen) {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT move{};
  move.type = INPUT_MOUSE;
  // Rounded up: the system maps the normalised value back by rounding down.
  move.mi.dx = static_cast<LONG>(((screen.x - left) * 65536LL + width - 1) / width);
  move.mi.dy = static_cast<LONG>(((screen.y - top) * 65536LL + height - 1) / height);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  return move;
}

// A mouse button going down or up (MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, ...) at the point `screen`.
// The point goes with the button: a program's display connection may still report where the pointer was
// before the last move, and a press sent on its own would land there.
inline INPUT PointerButtonAt(POINT screen, DWORD button) {
  INPUT input = PointerMove(screen);
  input.mi.dwFlags |= button;
  return input;
}

// Keys by their virtual-key codes, as a keyboard sends them (extended keys flagged as such).
struct KeyStroke {
  WORD vk;
  bool up;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

inline bool IsExtendedKey(WORD vk) {
  switch (vk) {
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_DELETE:
    case VK_RMENU:
    case VK_RCONTROL:
    case VK_INSERT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

inline std::vector<INPUT> KeyInputs(const std::vector<KeyStroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const KeyStroke& stroke : strokes) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = stroke.vk;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(stroke.vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (stroke.up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(stroke.vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(input);
  }
  return inputs;
}

// Presses the keys in order and releases them in reverse order (a chord such as Alt+Tab), or a single key.
inline std::vector<KeyStroke> Chord(std::initializer_list<WORD> keys) {
  std::vector<KeyStroke> strokes;
  for (WORD vk : keys) strokes.push_back({vk, false});
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) strokes.push_back({*it, true});
  return strokes;
}

// `text` as Unicode keystrokes (each character pressed and released), for the control with the focus.
inline std::vector<INPUT> TextInputs(std::wstring_view text) {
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
  return inputs;
}

}  // namespace tovrek::testing
