// End-to-end check of postponing a shutdown: "/shutdown /in 1" from the command line, the warning 30 s before,
// a real click on its "推迟10分钟", nothing at 61 s, "/status" about ten minutes, the kept instant ten minutes on;
// then "/postpone" from the command line, its refusals, and "/cancel". Run by throwaway_e2e.sh in a throwaway Wine
// prefix, so that a shutdown carried out by mistake ends nothing but that prefix (and fails the run).
//
// Usage: postpone_e2e <path of Tovrek2010.exe>
//
// It prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_driver_win.h"
#include "e2e_driver_win.h"
#include "scheduler/warning_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::WarningWindow;

// "关闭计算机 17:45:00 还有 9分56秒" -> 596; -1 for any other text.
int SecondsLeftIn(const std::wstring& status) {
  const size_t at = status.find(L" 还有 ");
  int hours = 0, minutes = -1, seconds = -1;
  if (at == std::wstring::npos) return -1;
  const std::wstring left = status.substr(at + 4);
  if (left.find(L"小时") != std::wstring::npos) {
    if (std::swscanf(left.c_str(), L"%d小时%d分%d秒", &hours, &minutes, &seconds) != 3) return -1;
  } else if (std::swscanf(left.c_str(), L"%d分%d秒", &minutes, &seconds) != 2) {
    return -1;
  }
  return hours * 3600 + minutes * 60 + seconds;
}

// The kept "Due=2027-01-02T17:45:00Z" of 配置.ini in seconds since 1601; -1 when there is none.
long long KeptDue(const AppFolder& folder) {
  const std::string bytes = ReadBytes(folder.File(kConfigFileName));
  const size_t at = bytes.find("\r\nDue=");
  SYSTEMTIME utc{};
  if (at == std::string::npos || std::sscanf(bytes.c_str() + at + 6, "%4hu-%2hu-%2huT%2hu:%2hu:%2huZ", &utc.wYear,
                                             &utc.wMonth, &utc.wDay, &utc.wHour, &utc.wMinute, &utc.wSecond) != 6)
    return -1;
  FILETIME instant{};
  if (!::SystemTimeToFileTime(&utc, &instant)) return -1;
  return static_cast<long long>((static_cast<ULONGLONG>(instant.dwHighDateTime) << 32 | instant.dwLowDateTime) /
                                10'000'000ULL);
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek postpone")) return false;
  int number = 1;

  const Outcome none = RunToEnd(folder, L"/postpone 10", number++);
  Check(none.code == 1 && none.output == L"没有正在执行的任务", L"with no program, nothing to postpone (exit 1)");

  const LONGLONG armedAt = Counter();
  const PipedRun start = RunWithPipe(folder, L"/shutdown /in 1 /hide", kStartTimeoutMs);
  Process program;
  if (!program.Adopt(WaitForProgram(kStepTimeoutMs), L"the program")) return false;
  if (!Check(start.code == 0 && start.Text().find(L"关闭计算机 ") == 0, L"a shutdown armed: " + start.Text()))
    return false;
  const long long dueBefore = KeptDue(folder);
  Check(dueBefore > 0, L"the shutdown is kept in 配置.ini");

  // 30 s before the instant the warning opens; its "推迟10分钟" pressed with the mouse.
  HWND warning = nullptr;
  WaitFor(45000, [&] {
    warning = FindTopLevel(program.pid(), WarningWindow::kClassName, WarningWindow::kCaption);
    return warning != nullptr || !program.Running();
  });
  const double openedAfter = SecondsBetween(armedAt, Counter());
  if (!Check(warning != nullptr, L"the warning opened after " + std::to_wstring(openedAfter) + L" s")) return false;
  Check(openedAfter >= 29 && openedAfter < 33, L"the warning opened 30 s before the instant");
  const HWND postpone = ::GetDlgItem(warning, WarningWindow::kPostponeButton);
  if (!Check(TextOf(postpone) == L"推迟10分钟", L"the warning offers \"推迟10分钟\"")) return false;
  PressButton(postpone);
  Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindow(warning) || !::IsWindowVisible(warning); }),
        L"a real click on \"推迟10分钟\" closes the warning");
  Check(WaitFor(kStepTimeoutMs, [&] { return KeptDue(folder) == dueBefore + 600; }),
        L"the kept instant moved ten minutes on");

  // Past the old instant nothing happens.
  WaitFor(
      66000, [&] { return SecondsBetween(armedAt, Counter()) >= 64 || !program.Running(); }, 200);
  Check(program.Running(), L"64 s after arming the program still runs: no shutdown at the old instant");
  const Outcome status = RunToEnd(folder, L"/status", number++);
  const int left = SecondsLeftIn(status.output);
  Check(status.code == 0 && status.output.find(L"关闭计算机 ") == 0 && left >= 560 && left <= 600,
        L"/status: about ten minutes left (" + std::to_wstring(left) + L" s)");
  Check(!FindTopLevel(program.pid(), WarningWindow::kClassName, WarningWindow::kCaption), L"and no warning is up");

  // The command line postpones as well, and refuses what it cannot.
  const Outcome more = RunToEnd(folder, L"/postpone 5", number++);
  const int leftAfter = SecondsLeftIn(more.output);
  Check(more.code == 0 && more.output.find(L"已推迟 5 分钟：关闭计算机 ") == 0 && leftAfter >= left + 290 &&
            leftAfter <= left + 310,
        L"/postpone 5 moves it five minutes more and names the new instant");
  Check(KeptDue(folder) == dueBefore + 900, L"kept fifteen minutes on");
  const Outcome tooFar = RunToEnd(folder, L"/postpone 300", number++);
  Check(tooFar.code == 2 && tooFar.output.find(L"1 到 299") != std::wstring::npos,
        L"/postpone 300 is refused (exit 2) with the range");
  const Outcome cancel = RunToEnd(folder, L"/cancel", number++);
  Check(cancel.code == 0, L"/cancel ends the postponed shutdown");
  const Outcome nothing = RunToEnd(folder, L"/postpone 10", number++);
  Check(nothing.code == 1 && nothing.output == L"没有正在执行的任务",
        L"with no task running, /postpone answers as /cancel does (exit 1)");
  Check(program.Running(), L"the program still runs");

  // The history tells it all: postponed from the warning, postponed from the command line, cancelled there.
  const Outcome history = RunToEnd(folder, L"/history 3", number++);
  const std::vector<std::wstring> lines = Lines(history.output);
  const auto ends = [&](size_t i, const std::wstring& ending) {
    return i < lines.size() && lines[i].find(L"  关闭计算机 ") == 19 && lines[i].find(ending) != std::wstring::npos;
  };
  Check(history.code == 0 && lines.size() == 3 && ends(0, L"  已推迟（至 ") && ends(1, L"  已推迟（至 ") &&
            ends(2, L"  已取消（命令行）"),
        L"/history: two postponements and the cancel, in that order");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"postpone_e2e", L"postpone end to end", Run); }
