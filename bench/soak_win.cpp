// Soak benchmark of the real exe: no leaks over long runs.
//
// Usage: soak <Tovrek2010.exe> <gui_census.dll> [ROUNDS=200] [TICK_MINUTES=10]
// (bench/soak.sh builds everything and runs it in a Wine prefix of its own.)
//
// The exe is copied into a fresh folder and started. Each round opens and closes every window once, driven
// through its controls as the end-to-end drivers do: the task panel; the input prompt, with a reminder one
// second ahead and the reminder window it brings; a power action 31 seconds ahead and the warning window, whose
// "取消任务" cancels it; a power action half an hour ahead, armed and cancelled; the lock window, locked and
// unlocked; the time window; the settings window, saved; the about window; the tray menu. After the rounds a
// reminder task is left counting down while the clock ticks TICK_MINUTES, then cancelled.
//
// The program's GDI objects, USER objects (windows, menus, icons, cursors), kernel handles and committed
// private memory are taken after the first round (the level: every window has been made once), after every
// 50th round and after the ticking. Windows' GetGuiResources gives the GDI and USER counts; under Wine, where
// it is a stub that says 0, gui_census.dll is loaded into the program and counts them from inside. Private
// memory is the sum of the committed private regions (VirtualQueryEx). Each reading is the lowest of three a
// second apart. Each figure must come back to its level: at most kGdiTolerance GDI objects, kObjectTolerance
// USER objects or kernel handles and kMemoryToleranceKiB of memory above it; and from the 50th round to the
// last, nothing may grow by more than kGrowthTolerance objects. Under Wine the resident anonymous memory of the
// program's Linux process is shown too, unchecked: Wine's own X11 and font caches are in it. Prints the figures
// and one PASS or FAIL line per check.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "e2e_driver_win.h"
#include "soak_census_win.h"
#include "soak_driver_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::soak::Census;
using tovrek::soak::Driver;
using tovrek::soak::Figures;
using tovrek::soak::LinuxProcess;

// Above the level after the first round: a few objects that the program makes on a later use (a window's
// picture cached when it is first painted while open) and some heap.
constexpr long kGdiTolerance = 5;
constexpr long kObjectTolerance = 2;
constexpr long long kMemoryToleranceKiB = 1024;
// From the 50th round on, when everything has been used a few times, nothing may grow beyond this.
constexpr long kGrowthTolerance = 1;

// ---------------------------------------------------------------------------------------------------------

std::wstring Number(long long value) { return value < 0 ? L"-" : std::to_wstring(value); }

void PrintRow(const std::wstring& when, const Figures& f) {
  wchar_t line[256];
  std::swprintf(line, 256, L"%-24ls %8ls %8ls %8ls %14ls %14ls", when.c_str(), Number(f.gdi).c_str(),
                Number(f.user).c_str(), Number(f.kernel).c_str(), Number(f.privateKiB).c_str(),
                Number(f.rssAnonKiB).c_str());
  Print(line);
  if (!f.gdiByType.empty()) Print(L"    GDI objects: " + f.gdiByType);
}

void CheckAgainstLevel(const std::wstring& when, const Figures& level, const Figures& now, long gdiTolerance,
                       long objectTolerance, long long memoryToleranceKiB) {
  const auto within = [&](const wchar_t* what, long long atLevel, long long value, long long tolerance,
                          const wchar_t* unit) {
    if (atLevel < 0 || value < 0) return;
    Check(value <= atLevel + tolerance, std::wstring(what) + L" " + when + L": " + std::to_wstring(value) + unit +
                                            L", level " + std::to_wstring(atLevel) + unit + L" (+" +
                                            std::to_wstring(value - atLevel) + L", tolerance +" +
                                            std::to_wstring(tolerance) + L")");
  };
  within(L"GDI objects", level.gdi, now.gdi, gdiTolerance, L"");
  within(L"USER objects", level.user, now.user, objectTolerance, L"");
  within(L"kernel handles", level.kernel, now.kernel, objectTolerance, L"");
  within(L"private memory", level.privateKiB, now.privateKiB, memoryToleranceKiB, L" KiB");
}

bool Run(const std::wstring& exe, const std::wstring& censusDll, int rounds, int tickMinutes) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek soak")) return false;
  Process program;
  if (!program.Start(folder, L"program")) return false;
  MainControls controls;
  if (!AwaitMainControls(program, controls)) return false;
  Census census;
  if (!census.Attach(program.handle(), censusDll)) return false;
  LinuxProcess unixProcess;
  unixProcess.Find(folder.path().substr(folder.path().find_last_of(L'\\') + 1));
  // The lowest of three readings a second apart: objects that the program replaces as it goes (the clock's
  // colours, a window being repainted) are not caught half way, and a leak shows in every reading.
  const auto take = [&] {
    Figures lowest;
    for (int reading = 0; reading < 3; ++reading) {
      if (reading > 0) ::Sleep(1000);
      Figures f = census.Take();
      f.rssAnonKiB = unixProcess.RssAnonKiB();
      const auto lower = [&](auto& kept, auto value) {
        if (reading == 0 || value < kept) kept = value;
      };
      if (reading == 0 || f.gdi < lowest.gdi) lowest.gdiByType = f.gdiByType;
      lower(lowest.gdi, f.gdi);
      lower(lowest.user, f.user);
      lower(lowest.kernel, f.kernel);
      lower(lowest.privateKiB, f.privateKiB);
      lower(lowest.rssAnonKiB, f.rssAnonKiB);
    }
    return lowest;
  };

  Driver driver(program, controls);
  Print(L"                           GDI     USER   kernel   private KiB   RssAnon KiB");
  PrintRow(L"started", take());
  const LONGLONG started = Counter();
  Figures level;
  Figures warm;  // after the 50th round
  for (int round = 1; round <= rounds; ++round) {
    if (!driver.Round()) return Check(false, L"round " + std::to_wstring(round) + L" went through");
    if (round == 1) {
      level = take();
      PrintRow(L"after round 1 (level)", level);
    } else if (round % 50 == 0 || round == rounds) {
      const Figures now = take();
      PrintRow(L"after round " + std::to_wstring(round), now);
      if (round == 50) warm = now;
      if (round == rounds) {
        CheckAgainstLevel(L"after " + std::to_wstring(rounds) + L" rounds", level, now, kGdiTolerance, kObjectTolerance,
                          kMemoryToleranceKiB);
        if (rounds > 50)
          CheckAgainstLevel(L"from round 50 to round " + std::to_wstring(rounds), warm, now, kGrowthTolerance,
                            kGrowthTolerance, kMemoryToleranceKiB);
      }
    }
  }
  Print(L"ROUNDS: " + std::to_wstring(rounds) + L" in " +
        std::to_wstring(static_cast<int>(SecondsBetween(started, Counter()))) + L" s");

  // A task counting down while the clock ticks; cancelled at the end.
  if (tickMinutes > 0) {
    if (!driver.ArmReminder(std::to_wstring(tickMinutes + 1))) return false;
    ::Sleep(static_cast<DWORD>(tickMinutes) * 60000);
    if (!driver.CancelRunningTask()) return false;
    const Figures now = take();
    PrintRow(L"after " + std::to_wstring(tickMinutes) + L" min of ticks", now);
    CheckAgainstLevel(L"after " + std::to_wstring(tickMinutes) + L" minutes of ticks", level, now, kGdiTolerance,
                      kObjectTolerance, kMemoryToleranceKiB);
  }
  Check(program.Running(), L"the program still runs");
  program.Terminate();
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    Print(L"usage: soak <Tovrek2010.exe> <gui_census.dll> [ROUNDS=200] [TICK_MINUTES=10]");
    return 2;
  }
  const int rounds = argc > 3 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : 200;
  const int tickMinutes = argc > 4 ? static_cast<int>(std::wcstol(argv[4], nullptr, 10)) : 10;
  Run(WindowsPath(argv[1]), WindowsPath(argv[2]), rounds < 1 ? 1 : rounds, tickMinutes < 0 ? 0 : tickMinutes);
  Print(Failures() == 0 ? L"PASS: soak" : L"FAIL: soak (" + std::to_wstring(Failures()) + L" failed checks)");
  return Failures() == 0 ? 0 : 1;
}
