#pragma once
// The checks the tests of the warning, the reminder and the input prompt share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "win/skin.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/window_dc.h"
#include "wine/fakes.h"
#include "wine/window_checks.h"
#include "wine/modal_script.h"
#include "wine/real_input.h"

namespace tovrek::scheduler_window_tests {

using scheduler::InputPrompt;
using scheduler::ReminderWindow;
using scheduler::SelfClosingWindow;
using scheduler::WarningWindow;
using testing::Tick;

constexpr wchar_t kSelfClosePrefix[] = L"本窗口10秒后自动关闭    ";

inline std::wstring Text(HWND window, int id) { return win::WindowText(::GetDlgItem(window, id)); }

// Presses Enter in `window` the way the program's message loop does: through IsDialogMessage on the root.
inline bool PressEnter(HWND window) {
  HWND target = ::GetFocus();
  if (!target || ::GetAncestor(target, GA_ROOT) != window) target = window;
  MSG message{target, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  return ::IsDialogMessageW(::GetAncestor(target, GA_ROOT), &message) != FALSE;
}

// A solid red picture, so a test can see the background behind the controls.
inline win::UniqueBitmap RedPicture() {
  win::UniqueBitmap picture(::CreateCompatibleBitmap(win::WindowDc(nullptr).get(), 8, 8));
  win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  win::ScopedSelect select(dc.get(), picture.get());
  RECT all{0, 0, 8, 8};
  win::UniqueBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
  ::FillRect(dc.get(), &all, red.get());
  return picture;
}

}  // namespace tovrek::scheduler_window_tests
