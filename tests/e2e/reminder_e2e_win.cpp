// End-to-end check of the real program: a reminder task set up through the main window's controls, as a
// user (or a UI automation tool) would, carried out one minute later.
//
// Usage: reminder_e2e <path of Tovrek2010.exe>
//
// The exe is copied into a fresh folder whose name holds a blank (so it starts without 配置.ini and with a
// path that needs quoting), started, and driven through its windows found by class, caption and control id:
// "添加任务", "延时时间", 1 minute, "消息提醒", the prompt's text and "确定", then "执行". The driver then waits
// for the reminder window and checks its text, and checks the countdown line shown meanwhile: the minute is
// counted from "执行" exactly, not a second more. Then a reminder for a time of day, handed over on the command
// line, must show when the wall clock reaches that time (hh:mm:ss.000), not a second after. It prints one
// PASS or FAIL line per check and returns 0 when all passed. This is a driver program, not a unit test: it
// waits by polling with short sleeps, for at most a little over the task's minute.
#include <windows.h>

#include <cwchar>
#include <string>

#include "e2e_driver_win.h"
#include "scheduler/reminder_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::ReminderWindow;

constexpr wchar_t kMessage[] = L"该喝水了 e2e";
constexpr wchar_t kCountdownPrefix[] = L"距离您设定的任务还有";
constexpr DWORD kReminderTimeoutMs = 75000;

// Reads a whole number at `at`, moving past it; -1 when there is no digit.
int ReadNumber(const std::wstring& text, size_t& at) {
  int value = -1;
  while (at < text.size() && text[at] >= L'0' && text[at] <= L'9')
    value = (value < 0 ? 0 : value * 10) + (text[at++] - L'0');
  return value;
}

bool ReadWord(const std::wstring& text, size_t& at, const std::wstring& word) {
  if (text.compare(at, word.size(), word) != 0) return false;
  at += word.size();
  return true;
}

// "距离您设定的任务还有0小时0分钟57秒" -> 57; -1 for any other text, or for an hour or a minute left.
int CountdownSeconds(const std::wstring& text) {
  size_t at = 0;
  if (!ReadWord(text, at, kCountdownPrefix)) return -1;
  const int hours = ReadNumber(text, at);
  if (!ReadWord(text, at, L"小时")) return -1;
  const int minutes = ReadNumber(text, at);
  if (!ReadWord(text, at, L"分钟")) return -1;
  const int seconds = ReadNumber(text, at);
  if (!ReadWord(text, at, L"秒") || at != text.size()) return -1;
  return hours == 0 && minutes == 0 ? seconds : -1;
}

// A reminder at a time of day a few seconds ahead, from the command line: it shows when the wall clock reaches
// that second. The first reminder closes itself before this one is armed.
bool ClockTimeReminder(const AppFolder& folder, DWORD pid) {
  if (!Check(WaitFor(15000, [&] { return !FindTopLevel(pid, ReminderWindow::kClassName, ReminderWindow::kCaption); }),
             L"the first reminder closed itself"))
    return false;
  int64_t target = 0;
  const std::wstring at = TimeOfDayAhead(folder, 3000, 1, target);
  const int64_t margin = target * 1000 - WallClockMs();
  const Outcome armed = RunToEnd(folder, L"/remind 到点 /at " + at, 2);
  if (!Check(armed.code == 0, L"the time-of-day reminder was armed for " + at)) return false;
  HWND reminder = nullptr;
  WaitFor(
      margin + 5000,
      [&] {
        reminder = FindTopLevel(pid, ReminderWindow::kClassName, ReminderWindow::kCaption);
        return reminder && ::IsWindowVisible(reminder);
      },
      5);
  const int64_t shownAt = WallClockMs();
  if (!Check(reminder != nullptr, L"the time-of-day reminder showed")) return false;
  const int64_t late = shownAt - target * 1000;
  return Check(late >= -50 && late < 900, L"it showed " + std::to_wstring(late) + L" ms after " + at +
                                              L".000 by the wall clock (on the second, not after it)");
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek e2e")) return false;
  Process program;
  if (!program.Start(folder, L"program")) return false;
  const DWORD pid = program.pid();

  MainControls controls;
  if (!AwaitMainControls(program, controls)) return false;
  if (!SetUpDelayReminder(pid, controls, 1, kMessage)) return false;

  // "执行" arms the task: the panel goes, the countdown line shows.
  LONGLONG armedAt = 0;
  if (!PressArm(controls, armedAt)) return false;
  std::wstring firstCountdown;
  WaitFor(5000, [&] { return CountdownSeconds(firstCountdown = TextOf(controls.timeLeft)) >= 0; });
  const int firstSeconds = CountdownSeconds(firstCountdown);
  Check(firstSeconds >= 50 && firstSeconds <= 59,
        L"countdown line reads \"" + firstCountdown + L"\" (0小时0分钟5x秒 expected)");
  Print(L"COUNTDOWN: " + firstCountdown);

  // At zero the reminder window shows the message.
  HWND reminder = nullptr;
  int lastSeconds = firstSeconds;
  WaitFor(kReminderTimeoutMs, [&] {
    if (const int seconds = CountdownSeconds(TextOf(controls.timeLeft)); seconds >= 0) lastSeconds = seconds;
    return (reminder = FindTopLevel(pid, ReminderWindow::kClassName, ReminderWindow::kCaption)) != nullptr;
  });
  const double after = SecondsBetween(armedAt, Counter());
  Check(lastSeconds >= 0 && lastSeconds <= 2, L"countdown went down to " + std::to_wstring(lastSeconds) + L" s");
  if (!Check(reminder != nullptr, std::wstring(L"reminder window \"") + ReminderWindow::kCaption + L"\" shown after " +
                                      std::to_wstring(static_cast<int>(after)) + L" s"))
    return false;
  Check(after >= 59.9 && after < 60.9, L"reminder came on the minute after arming, not a second later (" +
                                           std::to_wstring(static_cast<int>(after * 1000)) + L" ms)");
  const std::wstring shown = TextOf(::GetDlgItem(reminder, ReminderWindow::kTextLabel));
  Check(shown == kMessage, L"reminder text reads \"" + shown + L"\"");
  Print(L"REMINDER: " + shown);
  Check(WaitFor(kStepTimeoutMs,
                [&] { return TextOf(controls.toggle) == L"添加任务" && !::IsWindowVisible(controls.timeLeft); }),
        L"after the task the command reads \"添加任务\" again and the countdown line is hidden");
  if (!ClockTimeReminder(folder, pid)) return false;
  // TOVREK_E2E_HOLD_MS keeps the program (and its reminder, which closes itself after 10 s) on the screen a
  // while longer, for a look or a screenshot.
  wchar_t hold[16] = {};
  if (::GetEnvironmentVariableW(L"TOVREK_E2E_HOLD_MS", hold, 16) > 0) {
    Print(L"HOLD: " + std::wstring(hold) + L" ms");
    ::Sleep(static_cast<DWORD>(std::wcstoul(hold, nullptr, 10)));
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"reminder_e2e", L"reminder end to end", Run); }
