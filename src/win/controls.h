#pragma once
// Child controls placed in twips. Every control is a real child window whose window text is its caption,
// so screen readers and UI automation read it. The program's own labels and panels, which paint the parent's
// picture behind themselves, and the shared fonts come with this header.
#include <windows.h>

#include <string>
#include <string_view>

#include "win/backdrop.h"
#include "win/fonts.h"
#include "win/label.h"
#include "win/layout.h"
#include "win/panel.h"

namespace tovrek::win {

struct ControlArgs {
  const wchar_t* className = L"BUTTON";
  std::wstring_view text;
  Place place;
  int id = 0;
  DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added
  DWORD exStyle = 0;
  HFONT font = nullptr;
};
HWND CreateControl(HWND parent, const ControlArgs& args);

// The window's text (a control's caption).
std::wstring WindowText(HWND window);
void SetWindowTextIfChanged(HWND window, std::wstring_view text);

// True for a push button (a default one too).
bool IsPushButton(HWND control);

}  // namespace tovrek::win
