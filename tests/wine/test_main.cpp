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
// emulation (the Wine runner then sets TOVREK_EMULATED_I386). Two kinds of test end the emulated process inside
// Wine, whatever the program does, and are left to the 64-bit run: daytime servers on threads of the test
// process beside the client under test ("wine client error: partial write", then a corrupted heap; the 32-bit
// exe's client meets servers in another process in the clock correction's end-to-end run), and the file dialog
// ("Unhandled illegal instruction" inside Wine's 32-bit half, whichever processor is emulated; the check of the
// exe's delay-loaded imports covers the 32-bit exe's way to it).
constexpr char kEndsTheEmulatedProcess[] = "TimeWindowTest.*:WinDialogs.OpenFileName*:WinDialogs.PickFile*";

void LeaveOutWhatEndsTheEmulatedProcess() {
  if (!std::getenv("TOVREK_EMULATED_I386")) return;
  std::string filter = GTEST_FLAG_GET(filter);
  filter += filter.find('-') == std::string::npos ? "-" : ":";
  filter += kEndsTheEmulatedProcess;
  GTEST_FLAG_SET(filter, filter);
  std::printf("Under 32-bit emulation: left out %s\n", kEndsTheEmulatedProcess);
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  ::InitCommonControlsEx(&controls);
  tovrek::win::ComScope com;
  ::testing::InitGoogleTest(&argc, argv);
  LeaveOutWhatEndsTheEmulatedProcess();
  return RUN_ALL_TESTS();
}
