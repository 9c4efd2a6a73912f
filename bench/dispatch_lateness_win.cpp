// How late the real program shows a reminder set for a delay, measured from the outside: for each number of
// minutes given, the exe is started from a fresh folder and a "消息提醒" task is set up through its windows as
// the reminder end-to-end run does it; the driver takes the performance counter just before it posts the
// press on "执行" and then looks for the reminder window every 5 ms. A delay task is due 60 * minutes s after
// the press; --offset SECONDS moves the expected instant by so much (a program that carries a count of n
// seconds out at t0 + (n + 1) s is measured with --offset 1).
//
// Usage: dispatch_lateness [--offset SECONDS] <path of Tovrek2010.exe> MINUTES...
// Prints the set-up checks as PASS or FAIL lines, then one row per run: the minutes, the expected and the
// observed seconds from the press to the reminder, how late it showed in ms (negative: early), and how late it
// was painted whole (neither the window nor any of its controls waiting for a paint: its text is on the screen).
// The figures include the few ms between posting the press and the program handling it, and up to one polling
// interval (5 ms) plus the time of one look at the windows. Returns 0 when every run measured.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "e2e_driver_win.h"
#include "paint_checks.h"
#include "scheduler/reminder_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::ReminderWindow;

constexpr DWORD kPollMs = 5;
constexpr DWORD kGraceMs = 15000;      // how long past the due instant the driver waits for the reminder
constexpr DWORD kPaintGraceMs = 5000;  // and once shown, for it to be painted whole

struct Row {
  int minutes;
  double expected;
  double observed;  // negative: the reminder never showed
  double painted;   // negative: it never came to have nothing left to paint
};

using tovrek::testing::NothingLeftToPaint;

bool Measure(const std::wstring& exe, int minutes, double offsetSeconds, Row& row) {
  row = {minutes, 60.0 * minutes + offsetSeconds, -1.0, -1.0};
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek lateness")) return false;
  Process program;
  if (!program.Start(folder, L"program")) return false;
  MainControls controls;
  if (!AwaitMainControls(program, controls)) return false;
  const std::wstring message = L"迟到测量 " + std::to_wstring(minutes) + L" 分钟";
  if (!SetUpDelayReminder(program.pid(), controls, minutes, message)) return false;

  LONGLONG pressedAt = 0;
  if (!PressArm(controls, pressedAt)) return false;
  Print(L"armed for " + std::to_wstring(minutes) + L" min; waiting about " +
        std::to_wstring(static_cast<int>(row.expected)) + L" s for the reminder");

  HWND reminder = nullptr;
  LONGLONG shownAt = 0;
  WaitFor(
      static_cast<DWORD>(row.expected * 1000.0) + kGraceMs,
      [&] {
        reminder = FindTopLevel(program.pid(), ReminderWindow::kClassName, nullptr);
        shownAt = Counter();
        return reminder != nullptr;
      },
      kPollMs);
  if (!Check(reminder != nullptr, std::wstring(L"reminder window \"") + ReminderWindow::kCaption + L"\" shown"))
    return false;
  row.observed = SecondsBetween(pressedAt, shownAt);
  LONGLONG paintedAt = 0;
  if (WaitFor(
          kPaintGraceMs,
          [&] {
            paintedAt = Counter();
            return NothingLeftToPaint(reminder);
          },
          kPollMs))
    row.painted = SecondsBetween(pressedAt, paintedAt);
  Check(TextOf(reminder) == ReminderWindow::kCaption &&
            TextOf(::GetDlgItem(reminder, ReminderWindow::kTextLabel)) == message,
        L"reminder reads \"" + message + L"\"");
  return true;
}

int Usage() {
  Print(
      L"usage: dispatch_lateness [--offset SECONDS] <path of Tovrek2010.exe> MINUTES...   (minutes 1 to 299, "
      L"offset -5 to 5)");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int first = 1;
  double offsetSeconds = 0.0;
  if (argc > 2 && std::wcscmp(argv[1], L"--offset") == 0) {
    wchar_t* end = nullptr;
    offsetSeconds = std::wcstod(argv[2], &end);
    if (end == argv[2] || *end != L'\0' || offsetSeconds < -5.0 || offsetSeconds > 5.0) return Usage();
    first = 3;
  }
  if (argc < first + 2) return Usage();
  std::vector<int> minutesList;
  for (int i = first + 1; i < argc; ++i) {
    const long minutes = std::wcstol(argv[i], nullptr, 10);
    if (minutes < 1 || minutes > 299) return Usage();
    minutesList.push_back(static_cast<int>(minutes));
  }
  const std::wstring exe = WindowsPath(argv[first]);

  std::vector<Row> rows;
  bool allMeasured = true;
  for (const int minutes : minutesList) {
    Row row{};
    allMeasured = Measure(exe, minutes, offsetSeconds, row) && allMeasured;
    rows.push_back(row);
  }

  std::printf("\nexpected: 60 * minutes %+.3f s after the press\n", offsetSeconds);
  std::printf("%-8s %13s %13s %10s %12s\n", "minutes", "expected (s)", "observed (s)", "late (ms)", "painted (ms)");
  for (const Row& row : rows) {
    if (row.observed < 0) {
      std::printf("%-8d %13.3f %13s %10s %12s\n", row.minutes, row.expected, "-", "-", "-");
      continue;
    }
    std::printf("%-8d %13.3f %13.3f %10.0f", row.minutes, row.expected, row.observed,
                (row.observed - row.expected) * 1000.0);
    if (row.painted < 0)
      std::printf(" %12s\n", "-");
    else
      std::printf(" %12.0f\n", (row.painted - row.expected) * 1000.0);
  }
  std::fflush(stdout);
  return allMeasured && Failures() == 0 ? 0 : 1;
}
