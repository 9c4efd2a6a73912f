// End-to-end check of the release archive as a user gets it: each exe starts from the folder the archive was
// unpacked into and shows its main window.
//
// Usage: unpacked_start_e2e <folder> <exe name>...
//
// For each exe in turn: it is started from <folder> (also its working folder), as a double click in the
// folder does; its main window "Tovrek2010" must show with the command column and the clock panel, and the
// program must still run once it waits for input. It is then ended, so that the next exe is the only
// Tovrek2010 again. Prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <string>

#include "e2e_driver_win.h"

namespace {

using namespace tovrek::e2e;

void StartsAndShowsItsWindow(const std::wstring& folder, const std::wstring& name) {
  const std::wstring exe = folder + L"\\" + name;
  if (!Check(FileExists(exe), name + L" is in the unpacked folder")) return;
  Process program;
  if (!program.Start(exe, folder, name)) return;
  MainControls controls;
  if (!AwaitMainControls(program, controls)) return;
  Check(::IsWindowVisible(controls.main) && ::IsWindowVisible(controls.clockPanel),
        name + L": the main window and its clock panel are on the screen");
  Check(TextOf(controls.toggle) == L"添加任务", name + L": the task command reads \"添加任务\"");
  Check(program.Running(), name + L" still runs after its start");
  Check(program.Terminate(), name + L" ended");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    Print(L"usage: unpacked_start_e2e <folder> <exe name>...");
    return 2;
  }
  const std::wstring folder = WindowsPath(argv[1]);
  for (int i = 2; i < argc; ++i) StartsAndShowsItsWindow(folder, argv[i]);
  Print(Failures() == 0 ? L"PASS: every exe of the archive starts from its unpacked folder"
                        : L"FAIL: " + std::to_wstring(Failures()) + L" failed checks");
  return Failures() == 0 ? 0 : 1;
}
