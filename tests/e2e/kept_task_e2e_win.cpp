// End-to-end check of a task that survives the program: armed, the program killed and started again, counting
// down to the same instant; then a daily shutdown whose instant passed while no program ran: the start does
// not shut down, says so once, and arms the next day. Run by throwaway_e2e.sh in a throwaway Wine prefix, so
// that a shutdown carried out by mistake ends nothing but that prefix (and fails the run).
//
// Usage: kept_task_e2e <path of Tovrek2010.exe>
//
// It prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "command_driver_win.h"
#include "e2e_driver_win.h"

namespace {

using namespace tovrek::e2e;

// "消息提醒 12:34:56 还有 2分59秒" -> "12:34:56".
std::wstring DueTimeIn(const std::wstring& status) {
  const size_t blank = status.find(L' ');
  return blank == std::wstring::npos ? L"" : status.substr(blank + 1, 8);
}

std::wstring Two(int value) {
  wchar_t text[8];
  std::swprintf(text, 8, L"%02d", value);
  return text;
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek kept task")) return false;
  int number = 1;

  // Armed from the command line, then the program is killed.
  std::wstring due;
  {
    // The start with the command starts the program as a process of its own and ends with its answer.
    const PipedRun start = RunWithPipe(folder, L"/remind 重启后 /in 3 /hide", kStartTimeoutMs);
    const std::wstring armed = start.Text();
    Process program;
    if (!program.Adopt(WaitForProgram(kStepTimeoutMs), L"the program")) return false;
    due = DueTimeIn(armed);
    if (!Check(armed.find(L"消息提醒 ") == 0 && due.size() == 8, L"armed, due at " + due)) return false;
    Check(ReadBytes(folder.File(kConfigFileName)).find("[Task]") != std::string::npos, L"the task is kept in 配置.ini");
    Check(program.Terminate(), L"the program killed");
  }

  // Started again: the same task, counting down to the same instant.
  {
    Process program;
    if (!program.StartWithArguments(folder, L"/hide", L"output-1.txt", L"the program again")) return false;
    if (!AwaitMainWindowMade(program)) return false;
    const Outcome status = RunToEnd(folder, L"/status", number++);
    Check(status.code == 0 && status.output.find(L"消息提醒 " + due + L" 还有 ") == 0,
          L"after the restart the reminder counts down to " + due + L" again");
    Check(program.Terminate(), L"the program killed again");
  }

  // A daily shutdown due an hour ago, kept by a run that ended before it.
  SYSTEMTIME utc{};
  ::GetSystemTime(&utc);
  FILETIME instant{};
  ::SystemTimeToFileTime(&utc, &instant);
  ULARGE_INTEGER ticks{{instant.dwLowDateTime, instant.dwHighDateTime}};
  ticks.QuadPart -= 3600ULL * 10'000'000ULL;
  instant = {ticks.LowPart, ticks.HighPart};
  ::FileTimeToSystemTime(&instant, &utc);
  SYSTEMTIME local{};
  ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  const std::wstring time = Two(local.wHour) + L":" + Two(local.wMinute) + L":" + Two(local.wSecond);
  const std::wstring dueUtc = std::to_wstring(utc.wYear) + L"-" + Two(utc.wMonth) + L"-" + Two(utc.wDay) + L"T" +
                              Two(utc.wHour) + L":" + Two(utc.wMinute) + L":" + Two(utc.wSecond) + L"Z";
  const std::wstring file =
      L"[Task]\r\nAction=0\r\nArgument=\"\"\r\nDue=" + dueUtc + L"\r\nMode=Clock\r\nDaily=1\r\nTime=" + time + L"\r\n";
  if (!Check(WriteBytes(folder.File(kConfigFileName), std::string(file.begin(), file.end())),
             L"配置.ini holds a daily shutdown missed at " + time))
    return false;

  Process program;
  if (!program.StartWithArguments(folder, L"/hide", L"output-2.txt", L"the program after the missed shutdown"))
    return false;
  HWND told = nullptr;
  WaitFor(kStartTimeoutMs,
          [&] { return (told = FindTopLevel(program.pid(), L"#32770", nullptr)) || !program.Running(); });
  Check(program.Running(), L"the program runs: no shutdown at start");
  std::wstring text;
  if (told) {
    for (HWND child = ::GetWindow(told, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      text += TextOf(child) + L"|";
  }
  Print(L"TOLD: " + text);
  Check(text.find(L"已错过 ") != std::wstring::npos &&
            text.find(L" " + time + L" 的任务：关闭计算机") != std::wstring::npos,
        L"the user is told of the missed shutdown");
  if (told) ::PostMessageW(told, WM_COMMAND, IDOK, 0);
  if (!AwaitMainWindowMade(program)) return false;
  const Outcome status = RunToEnd(folder, L"/status", number++);
  // A repeating task names its next instant with the weekday: "关闭计算机 周日 13:50:05 还有 22小时59分59秒".
  Check(status.code == 0 && status.output.find(L"关闭计算机 周") == 0 &&
            status.output.find(L" " + time + L" 还有 2") == 8,
        L"the next day's shutdown is armed (about 23 hours ahead)");
  Check(program.Running(), L"and the program still runs");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"kept_task_e2e", L"kept task end to end", Run); }
