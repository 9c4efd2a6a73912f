#pragma once
// The program icon at the two sizes the system shows it: the large one (Alt+Tab, the about box) and the small
// one (title bar, taskbar, notification area), each drawn from the icon file's image of that size rather than
// shrunk by the shell. Shared icons: never destroyed.
#include <windows.h>

namespace tovrek::app {

struct ProgramIcons {
  HICON largeIcon = nullptr;
  HICON smallIcon = nullptr;
};

ProgramIcons LoadProgramIcons(HINSTANCE instance);

}  // namespace tovrek::app
