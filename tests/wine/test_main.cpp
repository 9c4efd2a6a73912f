// Entry point of the Win32 tests: the common controls and COM, as the program itself sets them up.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/picture.h"

namespace {

// Where the kernel runs no 32-bit code, the 32-bit tests run in Wine's 32-bit half under qemu's user-mode
// emulation (the Wine runner then sets TOVREK_EMULATED_I386). There the whole suite in one process does not come
// through: inside Wine, whatever the program does, the process ends now at one place, now at another (seen:
// "wine client error: partial write" and a corrupted heap with daytime servers on threads of the test process,
// "Unhandled illegal instruction" in the file dialog, in the shell opening a file, in the settings window; a
// lock window test that never settled). Such a run, asked for the whole suite, takes the suites that came through
// every emulated run: the main window with its task panel (where the 32-bit exe once crashed: its picture comes
// through the delay-loaded COM), its keys and mouse, the command line it is handed, the task it keeps, the tray
// icon and its menu, the task manager the lock holds.
// The rest runs for the 32-bit exe in its end-to-end runs, and in full for the 64-bit build.
constexpr char kRunsUnderEmulation[] =
    "TaskPanelTest.*:TrayIconTest.*:UserInputTest.*:MainWindowTest.*:CommandLineTest.*:KeptTaskTest.*:"
    "LockTaskManagerPath.*";

void TakeWhatComesThroughEmulation() {
  if (!std::getenv("TOVREK_EMULATED_I386") || GTEST_FLAG_GET(filter) != "*") return;
  GTEST_FLAG_SET(filter, kRunsUnderEmulation);
  std::printf("Under 32-bit emulation: the suites that come through it, %s\n", kRunsUnderEmulation);
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  ::InitCommonControlsEx(&controls);
  tovrek::win::ComScope com;
  ::testing::InitGoogleTest(&argc, argv);
  TakeWhatComesThroughEmulation();
  return RUN_ALL_TESTS();
}
