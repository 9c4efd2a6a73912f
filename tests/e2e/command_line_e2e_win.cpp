// End-to-end check of the command line: the real exe started as a script would start it, with its standard
// output and error going to a file, its exit code read when it ends.
//
// Usage: command_line_e2e <path of Tovrek2010.exe>
//
// A cold start "/remind 测试 /in 1 /hide" arms the reminder and stays in the tray; the reminder shows a minute
// later. Then each further start hands its line to the running program and ends with its answer: "/status"
// (nothing runs any more), a new reminder in 30 minutes, a refused delay, "/cancel". A wrong line is refused by
// the starting process itself. Once the program has gone, "/cancel" finds nothing to cancel. It prints one
// PASS or FAIL line per check and returns 0 when all passed. Each start of the shipped 32-bit exe takes over a
// minute where Wine's 32-bit half is emulated, so the run asks for as few starts as the checks need.
#include <windows.h>

#include <string>

#include "e2e_driver_win.h"
#include "scheduler/reminder_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::ReminderWindow;

constexpr DWORD kReminderTimeoutMs = 75000;

bool Expect(const Outcome& outcome, DWORD code, const std::wstring& text, const std::wstring& what) {
  const bool ok = outcome.code == code && outcome.output.find(text) != std::wstring::npos;
  return Check(ok, what + L": exit code " + std::to_wstring(code) + L" and \"" + text + L"\"");
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek command line")) return false;

  // A cold start arms the reminder and tells so; the program stays, in the tray.
  Process program;
  if (!program.StartWithArguments(folder, L"/remind 测试 /in 1 /hide", L"output-0.txt", L"the program")) return false;
  std::wstring armed;
  const bool told = WaitFor(kStartTimeoutMs, [&] {
    armed = program.Output();
    return armed.find(L"\n") != std::wstring::npos || !program.Running();
  });
  const LONGLONG armedAt = Counter();
  Print(L"ARMED: " + armed.substr(0, armed.find_first_of(L"\r\n")));
  if (!Check(told && program.Running(), L"the program runs on after arming")) return false;
  Check(armed.find(L"消息提醒 ") == 0 && armed.find(L" 还有 1分00秒") != std::wstring::npos,
        L"it says what is armed and the time left");
  Check(FindTopLevel(program.pid(), kMainClass, nullptr) == nullptr, L"/hide: no window shown");

  HWND reminder = nullptr;
  WaitFor(kReminderTimeoutMs,
          [&] { return (reminder = FindTopLevel(program.pid(), ReminderWindow::kClassName, nullptr)); });
  const double after = SecondsBetween(armedAt, Counter());
  if (!Check(reminder != nullptr, L"the reminder showed after " + std::to_wstring(static_cast<int>(after)) + L" s"))
    return false;
  Check(after >= 55.0 && after <= 66.0, L"the reminder came a minute after arming");
  Check(TextOf(::GetDlgItem(reminder, ReminderWindow::kTextLabel)) == L"测试", L"the reminder reads 测试");

  // Further starts hand their lines to the running program.
  int number = 1;
  Expect(RunToEnd(folder, L"/status", number++), 1, L"没有正在执行的任务", L"/status after the reminder");
  const Outcome second = RunToEnd(folder, L"-REMIND \"第二 条\" -In 30", number++);
  Expect(second, 0, L"消息提醒 ", L"a second reminder handed over");
  Check(second.output.find(L" 还有 29分") != std::wstring::npos ||
            second.output.find(L" 还有 30分") != std::wstring::npos,
        L"it counts down from 30 minutes");
  Expect(RunToEnd(folder, L"/shutdown /in 500", number++), 2, L"请输入一个1到300以内的数字！",
         L"a delay out of range is refused with the window's words");
  Expect(RunToEnd(folder, L"/cancel", number++), 0, L"已取消任务", L"/cancel of the running reminder");
  Expect(RunToEnd(folder, L"/bogus", number++), 2, L"未知的参数：/bogus", L"a wrong line");
  Check(program.Running(), L"the program still runs");

  program.Terminate();
  Expect(RunToEnd(folder, L"/cancel", number++), 1, L"没有正在执行的任务", L"/cancel with no program running");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    Print(L"usage: command_line_e2e <path of Tovrek2010.exe>");
    return 2;
  }
  Run(WindowsPath(argv[1]));
  Print(Failures() == 0 ? L"PASS: command line end to end"
                        : L"FAIL: command line end to end (" + std::to_wstring(Failures()) + L" failed checks)");
  return Failures() == 0 ? 0 : 1;
}
