// End-to-end check of the command line: the real exe started as a script would start it, its output going into a
// pipe or a file, its exit code read when it ends.
//
// Usage: command_line_e2e <path of Tovrek2010.exe>
//
// "/?" from a console writes the usage text into it and shows no box. With no program running, "/status" says
// so at once (its time is what one start of the exe costs here); "/remind 测试 /in 1 /hide" starts the program as a
// process of its own and ends with its answer: the pipe it wrote into ends and its exit code comes within 5 s (beyond
// the cost of the two starts where the exe runs emulated), while the program stays, in the tray; so does "start /wait"
// in cmd. The reminder shows a minute later. Then each further start hands its line to the running program and ends
// with its answer: "/status", "/status /utf8" (UTF-8 instead of the console's code page), two reminders given at the
// same moment (each answered about its own, the later one saying what it replaced), lines the program would not take
// (refused by the start itself, as by the program), "/cancel". Once the program has gone, "/cancel" finds nothing to
// cancel and a refused task starts no program. It prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <cwchar>
#include <string>

#include "command_driver_win.h"
#include "e2e_driver_win.h"
#include "scheduler/reminder_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::ReminderWindow;

constexpr DWORD kReminderTimeoutMs = 75000;
constexpr double kReturnSeconds = 5.0;
// What the start of one process of the exe costs before any of its own code runs: measured with a line that
// ends at once, and added for each start a run waits for (the exe's own, and the program's it starts). Where the
// 32-bit exe runs emulated this is over a minute; elsewhere a tenth of a second.
double startCost = 0;

bool Expect(const PipedRun& run, DWORD code, const std::wstring& text, const std::wstring& what) {
  const bool ok = run.code == code && run.Text().find(text) != std::wstring::npos;
  return Check(ok, what + L": exit code " + std::to_wstring(code) + L" and \"" + text + L"\"");
}

// A start that starts the program: ended, its pipe and its exit code within 5 s beyond the cost of the two starts.
bool Returned(const PipedRun& run, const std::wstring& what) {
  const double limit = kReturnSeconds + 2 * startCost;
  return Check(run.endOfPipe >= 0 && run.endOfPipe <= limit && run.exited >= 0 && run.exited <= limit,
               what + L": the pipe ends and the exit code comes within 5 s (beyond the starts' " +
                   std::to_wstring(2 * startCost) + L" s)");
}

// Every line end is CR LF.
bool CrLfOnly(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  return bytes.ends_with("\r\n");
}

std::string InCodePage(const std::wstring& text, UINT codePage) {
  const int size =
      ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// Two reminders given at the same moment while no task runs: each is told about its own, and the one taken second
// says that it replaced the first; the one running afterwards is the second.
void TwoAtOnce(const AppFolder& folder, int round) {
  RunWithPipe(folder, L"/cancel", kStepTimeoutMs);  // nothing runs before them
  const std::wstring first = L"同时" + std::to_wstring(round) + L"甲",
                     second = L"同时" + std::to_wstring(round) + L"乙";
  const std::vector<PipedRun> runs =
      RunWithPipes(folder, {L"/remind " + first + L" /in 7", L"/remind " + second + L" /in 9"}, kStepTimeoutMs);
  const std::wstring said[] = {runs[0].Text(), runs[1].Text()};
  Check(runs[0].code == 0 && runs[1].code == 0, L"round " + std::to_wstring(round) + L": both exit with 0");
  Check(said[0].find(L" 还有 7分00秒") != std::wstring::npos || said[0].find(L" 还有 6分59秒") != std::wstring::npos,
        L"the 7-minute reminder is told of 7 minutes");
  Check(said[1].find(L" 还有 9分00秒") != std::wstring::npos || said[1].find(L" 还有 8分59秒") != std::wstring::npos,
        L"the 9-minute reminder is told of 9 minutes");
  const bool firstReplaced = said[0].find(L"已取代原任务") != std::wstring::npos;
  const bool secondReplaced = said[1].find(L"已取代原任务") != std::wstring::npos;
  Check(firstReplaced != secondReplaced, L"exactly one of them says it replaced the other");
  const PipedRun status = RunWithPipe(folder, L"/status", kStepTimeoutMs);
  // The one taken second runs: its due time is in the status line.
  const std::wstring& later = firstReplaced ? said[0] : said[1];
  Check(status.code == 0 && status.Text().substr(0, 14) == later.substr(0, 14),
        L"the task that runs is the one taken second");
}

// "/?" from a console: the usage text goes into that console, and no box waits for a click. The driver takes a
// console of its own and reads it back from the screen buffer.
void UsageIntoAConsole(const AppFolder& folder) {
  ::FreeConsole();
  if (!Check(::AllocConsole() != 0, L"the driver has a console of its own")) return;
  Process usage;
  if (usage.StartCommandLine(folder.exe(), L"\"" + folder.exe() + L"\" /?", folder.path(), L"Tovrek2010.exe /?")) {
    HWND box = nullptr;
    const bool ended = WaitFor(kStepTimeoutMs, [&] {
      box = FindTopLevel(usage.pid(), L"#32770", nullptr);
      return box != nullptr || !usage.Running();
    });
    Check(ended && !box, L"/? from a console ends without a message box");
    if (box) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    usage.WaitExit(kStepTimeoutMs);
    Check(usage.ExitCode() == 0, L"/? exit code " + std::to_wstring(usage.ExitCode()));
  }
  HANDLE screen = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::wstring shown;
  if (screen != INVALID_HANDLE_VALUE && ::GetConsoleScreenBufferInfo(screen, &info)) {
    shown.resize(static_cast<size_t>(info.dwSize.X) * (info.dwCursorPosition.Y + 1));
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()), {0, 0}, &read);
    shown.resize(read);
  }
  if (screen != INVALID_HANDLE_VALUE) ::CloseHandle(screen);
  Check(shown.find(L"用法：Tovrek2010.exe") != std::wstring::npos && shown.find(L"/utf8") != std::wstring::npos,
        L"the usage text is in the console");
  ::FreeConsole();
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek command line")) return false;
  UsageIntoAConsole(folder);
  const PipedRun idle = RunWithPipe(folder, L"/status", kStartTimeoutMs);
  Expect(idle, 1, L"没有正在执行的任务", L"/status with no program running");
  startCost = idle.exited > 0 ? idle.exited : 0;

  // A cold start into a pipe: it starts the program, tells what is armed and ends; the program stays in the tray.
  const PipedRun armed = RunWithPipe(folder, L"/remind 测试 /in 1 /hide", kStartTimeoutMs);
  const LONGLONG armedAt = Counter();
  // The minute counts from the arming; the answer is made at once, but a loaded machine may be slow to let it out
  // of the program: what it says is left is a minute less what the start took at most.
  const std::wstring answer = armed.Text();
  int minutesLeft = -1, secondsLeft = -1;
  const size_t left = answer.find(L" 还有 ");
  if (left != std::wstring::npos) std::swscanf(answer.c_str() + left + 4, L"%d分%d秒", &minutesLeft, &secondsLeft);
  const int secondsSaid = minutesLeft * 60 + secondsLeft;
  Check(armed.code == 0 && answer.starts_with(L"消息提醒 ") && minutesLeft >= 0 && secondsSaid <= 60 &&
            secondsSaid >= 60 - static_cast<int>(armed.exited) - 1,
        L"a cold start arms the reminder: exit code 0, a minute left less the start's " +
            std::to_wstring(armed.exited) + L" s (" + std::to_wstring(secondsSaid) + L" s said)");
  Returned(armed, L"a cold start");
  Check(armed.bytes.starts_with(InCodePage(L"消息提醒 ", 936)) && CrLfOnly(armed.bytes),
        L"its answer is in code page 936 with CR LF");
  Process program;
  if (!program.Adopt(WaitForProgram(kStepTimeoutMs), L"the program it started")) return false;
  Check(program.Running(), L"the program runs on after the start that armed it ended");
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
  Expect(RunWithPipe(folder, L"/status", kStepTimeoutMs), 1, L"没有正在执行的任务", L"/status after the reminder");
  const PipedRun second = RunWithPipe(folder, L"-REMIND \"第二 条\" -In 30", kStepTimeoutMs);
  Expect(second, 0, L"消息提醒 ", L"a second reminder handed over");
  Check(second.Text().find(L" 还有 29分") != std::wstring::npos ||
            second.Text().find(L" 还有 30分") != std::wstring::npos,
        L"it counts down from 30 minutes");
  const PipedRun utf8 = RunWithPipe(folder, L"/status /utf8", kStepTimeoutMs);
  Check(utf8.code == 0 && utf8.bytes.starts_with("\xE6\xB6\x88\xE6\x81\xAF\xE6\x8F\x90\xE9\x86\x92 ") &&
            CrLfOnly(utf8.bytes),
        L"/utf8: the answer is UTF-8 with CR LF");
  for (int round = 1; round <= 2; ++round) TwoAtOnce(folder, round);

  // Lines the program would not take are refused by the start itself, with the reason.
  Expect(RunWithPipe(folder, L"/remind " + std::wstring(20000, L'长') + L" /in 5", kStepTimeoutMs), 2, L"命令行过长",
         L"a text of 20,000 characters");
  Expect(RunWithPipe(folder, L"/remind \"铃\a声\" /in 5", kStepTimeoutMs), 2, L"参数 /remind 的值含有控制字符 U+0007",
         L"a control character in a reminder");
  Expect(RunWithPipe(folder, L"/shutdown /in 500", kStepTimeoutMs), 2, L"请输入一个1到300以内的数字！",
         L"a delay out of range is refused with the window's words");
  Expect(RunWithPipe(folder, L"/cancel", kStepTimeoutMs), 0, L"已取消任务", L"/cancel of the running reminder");
  Expect(RunWithPipe(folder, L"/bogus", kStepTimeoutMs), 2, L"未知的参数：/bogus", L"a wrong line");
  Check(program.Running(), L"the program still runs");

  program.Terminate();
  Expect(RunWithPipe(folder, L"/cancel", kStepTimeoutMs), 1, L"没有正在执行的任务", L"/cancel with no program running");
  Expect(RunWithPipe(folder, L"/restart /in 0", kStepTimeoutMs), 2, L"请输入一个1到300以内的数字！",
         L"a refused task with no program running");
  Check(WaitForProgram(2000) == 0, L"and no program was started for it");

  // The logon script's form: cmd's "start /wait" returns with the program's answer code, the program stays.
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  Process script;
  const std::wstring line =
      L"\"" + cmd + L"\" /c start \"\" /wait \"" + folder.exe() + L"\" /remind 登录脚本 /at 23:59:59 /daily /hide";
  const LONGLONG scriptAt = Counter();
  if (script.StartCommandLine(cmd, line, folder.path(), L"cmd /c start /wait")) {
    Check(script.WaitExit(kStartTimeoutMs), L"start /wait returned");
    const double took = SecondsBetween(scriptAt, Counter());
    Check(script.ExitCode() == 0, L"start /wait: errorlevel " + std::to_wstring(script.ExitCode()));
    Check(took <= kReturnSeconds + 2 * startCost, L"start /wait returned after " + std::to_wstring(took) + L" s");
    Process started;
    if (started.Adopt(WaitForProgram(kStepTimeoutMs), L"the program the script started")) {
      Check(started.Running(), L"the program stays after the script's start returned");
      Check(started.Terminate(), L"the program ended");
    }
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  return RunDriver(argc, argv, L"command_line_e2e", L"command line end to end", Run);
}
