// End-to-end check of the tasks that wait for a condition, against the real exe and the real machine.
//
// Usage: condition_e2e <path of Tovrek2010.exe>
//
// A helper program runs (this driver, copied under a name of its own, told to linger for a few seconds);
// "/remind 程序已结束 /afterexit <its name> /hide" starts the program, which waits for the helper's end: the answer
// and "/status" tell "消息提醒 等待：程序结束 <name> (1 个进程)", and the reminder shows once the helper has ended.
// A program that does not run is refused (exit 2) and nothing is armed. "/shutdown /idle 30" waits for 30 minutes
// without input, as "/status" tells ("关闭计算机 等待：无人操作 N/30 分钟"), until "/cancel"; a number out of range is
// refused with its reason. It prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <string>

#include "command_driver_win.h"
#include "e2e_driver_win.h"
#include "scheduler/reminder_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::ReminderWindow;

bool Expect(const PipedRun& run, DWORD code, const std::wstring& text, const std::wstring& what) {
  const bool ok = run.code == code && run.Text().find(text) != std::wstring::npos;
  return Check(ok, what + L": exit code " + std::to_wstring(code) + L" and \"" + text + L"\"");
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek conditions")) return false;
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring name = L"tovrek_wait_" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
  if (!Check(::CopyFileW(self, folder.File(name).c_str(), FALSE) != 0, L"the helper program is in place")) return false;

  // Nothing armed for a program that does not run, and no program started for it. Into a file, not a pipe: the
  // first window of a Wine session starts its desktop process, which keeps the handles it was started with, a
  // pipe's included, and the pipe would not end while it runs.
  const Outcome refused = RunToEnd(folder, L"/remind x /afterexit " + name, 1);
  Check(refused.code == 2 && refused.output == L"没有正在运行的 " + name + L"，无法等待它结束。",
        L"a program that does not run: exit code 2 and \"没有正在运行的 " + name + L"，无法等待它结束。\"");
  Check(WaitForProgram(2000) == 0, L"and no program was started for it");

  Process helper;
  const std::wstring helperLine = L"\"" + folder.File(name) + L"\" --linger 6000";
  if (!helper.StartCommandLine(folder.File(name), helperLine, folder.path(), L"the helper")) return false;
  const LONGLONG helperAt = Counter();
  const std::wstring awaited = L"消息提醒 等待：程序结束 " + name + L" (1 个进程)";
  const PipedRun armed = RunWithPipe(folder, L"/remind 程序已结束 /afterexit " + name + L" /hide", kStartTimeoutMs);
  Expect(armed, 0, awaited, L"/afterexit arms the reminder");
  Process program;
  if (!program.Adopt(WaitForProgram(kStepTimeoutMs), L"the program it started")) return false;
  if (helper.Running()) Expect(RunWithPipe(folder, L"/status", kStepTimeoutMs), 0, awaited, L"/status while it runs");

  HWND reminder = nullptr;
  WaitFor(60000, [&] { return (reminder = FindTopLevel(program.pid(), ReminderWindow::kClassName, nullptr)); });
  const double after = SecondsBetween(helperAt, Counter());
  if (Check(reminder != nullptr,
            L"the reminder showed " + std::to_wstring(static_cast<int>(after)) + L" s after the helper started")) {
    Check(!helper.Running(), L"once the helper had ended");
    Check(TextOf(::GetDlgItem(reminder, ReminderWindow::kTextLabel)) == L"程序已结束",
          L"the reminder reads 程序已结束");
    ::PostMessageW(reminder, WM_CLOSE, 0, 0);
  }
  Expect(RunWithPipe(folder, L"/status", kStepTimeoutMs), 1, L"没有正在执行的任务", L"/status after the reminder");

  // Idle minutes, told by /status as the tray tip tells them.
  Expect(RunWithPipe(folder, L"/shutdown /idle 0", kStepTimeoutMs), 2, L"参数 /idle 的分钟数应为 1 到 1440 的整数：0",
         L"idle minutes out of range");
  Expect(RunWithPipe(folder, L"/status", kStepTimeoutMs), 1, L"没有正在执行的任务", L"nothing armed by it");
  const PipedRun idle = RunWithPipe(folder, L"/shutdown /idle 30", kStepTimeoutMs);
  Expect(idle, 0, L"关闭计算机 等待：无人操作 ", L"/idle 30 arms the shutdown");
  Check(idle.Text().ends_with(L"/30 分钟"), L"it tells the minutes of 30: " + idle.Text());
  const PipedRun status = RunWithPipe(folder, L"/status", kStepTimeoutMs);
  Expect(status, 0, L"关闭计算机 等待：无人操作 ", L"/status tells what it waits for");
  Check(status.Text().ends_with(L"/30 分钟"), L"and how far it is: " + status.Text());
  Expect(RunWithPipe(folder, L"/cancel", kStepTimeoutMs), 0, L"已取消任务", L"/cancel");
  Check(program.Running(), L"the program still runs");
  program.Terminate();
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // As the helper program: it only runs for a while.
  if (argc == 3 && std::wstring(argv[1]) == L"--linger") {
    ::Sleep(static_cast<DWORD>(_wtoi(argv[2])));
    return 0;
  }
  return RunDriver(argc, argv, L"condition_e2e", L"conditions end to end", Run);
}
