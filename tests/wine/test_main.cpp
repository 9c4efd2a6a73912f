// Entry point of the Win32 tests: the common controls and COM, as the program itself sets them up.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "win/picture.h"

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  ::InitCommonControlsEx(&controls);
  tovrek::win::ComScope com;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
