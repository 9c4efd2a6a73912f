// End-to-end check of the real program: a sleep task from the command line is warned of 30 seconds before its
// instant, carried out at its instant, and the program goes on running after it.
//
// Usage: sleep_e2e <path of Tovrek2010.exe>
//
// Under Wine the system's sleep call returns at once and the machine does not sleep; what shows is the task
// ending at its instant with no failure told, and the program still there. It prints one PASS or FAIL line per
// check and returns 0 when all passed.
#include <windows.h>

#include <cwchar>
#include <string>

#include "e2e_driver_win.h"
#include "scheduler/warning_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::SelfClosingWindow;
using tovrek::scheduler::WarningWindow;

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek sleep")) return false;
  Process program;
  if (!program.Start(folder, L"program")) return false;
  if (!WaitForMainWindow(program)) return false;
  const DWORD pid = program.pid();

  // Far enough ahead for the warning.
  int64_t target = 0;
  const std::wstring at = TimeOfDayAhead(folder, 35000, 1, target);
  const int64_t margin = target * 1000 - WallClockMs();
  if (!Check(RunToEnd(folder, L"/sleep /at " + at, 2).code == 0, L"sleep armed for " + at)) return false;

  HWND warning = nullptr;
  WaitFor(static_cast<DWORD>(margin), [&] {
    warning = FindTopLevel(pid, WarningWindow::kClassName, WarningWindow::kCaption);
    return warning && ::IsWindowVisible(warning);
  });
  const int64_t warnedBefore = target * 1000 - WallClockMs();
  if (!Check(warning != nullptr, L"the warning showed")) return false;
  Check(warnedBefore > 28000 && warnedBefore <= 30500,
        L"the warning showed " + std::to_wstring(warnedBefore) + L" ms before the instant");
  const std::wstring text = TextOf(::GetDlgItem(warning, SelfClosingWindow::kTextLabel));
  Check(text == L"您的计算机将在30秒后睡眠", L"the warning reads \"" + text + L"\"");

  // Past the instant: the task has ended, nothing was told, the program runs.
  WaitFor(
      40000, [&] { return WallClockMs() >= target * 1000 + 1500; }, 100);
  const Outcome status = RunToEnd(folder, L"/status", 3);
  Check(status.code == 1, L"the task ended at its instant (/status: " + status.output + L")");
  Check(!FindTopLevel(pid, L"#32770", nullptr), L"no failure was told");
  return Check(program.Running(), L"the program goes on after the sleep");
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"sleep_e2e", L"sleep end to end", Run); }
