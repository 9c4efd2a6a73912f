// The start-up benchmark's probe: starts a window program several times and measures, with the
// performance counter, how long it takes until its main window is visible; then starts it once more and
// reads its memory after a settling time, the CPU time it spends while idle, and its memory once its window is
// hidden. (Under Wine 8 the
// private bytes and the CPU times of another process read 0; bench/startup.sh then takes them from /proc.)
//
// Usage: measure_startup [--runs N] [--settle SECONDS] [--idle SECONDS] EXE WINDOW_CLASS
// Prints one "name value" line per figure (times in ms, memory in KiB), for bench/startup.sh to read.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_driver_win.h"

namespace {

constexpr DWORD kShowTimeoutMs = 30000;
constexpr DWORD kObserverGraceMs = 3000;

double Milliseconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LONGLONG Counter() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// A visible top-level window of this class that belongs to `pid`; null when there is none.
HWND ShownWindow(const std::wstring& windowClass, DWORD pid) {
  for (HWND window = ::FindWindowExW(nullptr, nullptr, windowClass.c_str(), nullptr); window;
       window = ::FindWindowExW(nullptr, window, windowClass.c_str(), nullptr)) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == pid && ::IsWindowVisible(window)) return window;
  }
  return nullptr;
}

class Started {
 public:
  Started(const std::wstring& exe, const std::wstring& folder) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ok_ = ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                           &startup, &info_) != 0;
  }
  ~Started() {
    if (!ok_) return;
    ::TerminateProcess(info_.hProcess, 0);
    ::WaitForSingleObject(info_.hProcess, 10000);
    ::CloseHandle(info_.hThread);
    ::CloseHandle(info_.hProcess);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  bool ok() const { return ok_; }
  HANDLE process() const { return info_.hProcess; }
  DWORD pid() const { return info_.dwProcessId; }

  // Waits (polling every millisecond) until the window shows; false if the program ended or never showed it.
  bool WaitShown(const std::wstring& windowClass) const {
    const ULONGLONG end = ::GetTickCount64() + kShowTimeoutMs;
    while (!ShownWindow(windowClass, pid())) {
      if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0 || ::GetTickCount64() > end) return false;
      ::Sleep(1);
    }
    return true;
  }

 private:
  PROCESS_INFORMATION info_{};
  bool ok_ = false;
};

double CpuMilliseconds(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  auto value = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(value(kernel) + value(user)) / 10000.0;  // 100 ns units
}

void PrintFigure(const char* name, double value) { std::printf("%s %.2f\n", name, value); }

int Usage() {
  std::fprintf(stderr, "usage: measure_startup [--runs N] [--settle SECONDS] [--idle SECONDS] EXE WINDOW_CLASS\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 7;
  int settleSeconds = 10;
  int idleSeconds = 60;
  std::vector<std::wstring> positional;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if ((arg == L"--runs" || arg == L"--settle" || arg == L"--idle") && i + 1 < argc) {
      const int value = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
      (arg == L"--runs" ? runs : arg == L"--settle" ? settleSeconds : idleSeconds) = value;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2 || runs < 1 || settleSeconds < 0 || idleSeconds < 1) return Usage();
  const std::wstring exe = tovrek::e2e::WindowsPath(positional[0]);
  const std::wstring windowClass = positional[1];
  const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));

  // One unmeasured start first, so that every measured start finds the exe and its DLLs in the caches.
  {
    Started warmUp(exe, folder);
    if (!warmUp.ok() || !warmUp.WaitShown(windowClass)) {
      std::fprintf(stderr, "the program did not start or did not show its window\n");
      return 1;
    }
  }

  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const LONGLONG start = Counter();
    Started program(exe, folder);
    if (!program.ok() || !program.WaitShown(windowClass)) {
      std::fprintf(stderr, "run %d: the window did not show\n", run + 1);
      return 1;
    }
    times.push_back(Milliseconds(Counter() - start));
  }
  std::printf("startup_ms_runs");
  for (double t : times) std::printf(" %.1f", t);
  std::printf("\n");
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  PrintFigure("startup_ms_median", sorted[sorted.size() / 2]);
  PrintFigure("startup_ms_min", sorted.front());
  PrintFigure("startup_ms_max", sorted.back());
  std::fflush(stdout);

  // One more start, kept running: memory after the settling time, then CPU time while idle. "shown" tells
  // an outside observer (bench/startup.sh reads the process's figures from the host too) when the clock
  // starts; the program is kept a little past the idle time so that it can take its last reading.
  Started program(exe, folder);
  if (!program.ok() || !program.WaitShown(windowClass)) {
    std::fprintf(stderr, "the window did not show\n");
    return 1;
  }
  std::printf("shown\n");
  std::fflush(stdout);
  ::Sleep(static_cast<DWORD>(settleSeconds) * 1000);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (::GetProcessMemoryInfo(program.process(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    PrintFigure("private_kib", static_cast<double>(memory.PrivateUsage) / 1024.0);
    PrintFigure("working_set_kib", static_cast<double>(memory.WorkingSetSize) / 1024.0);
  }
  std::fflush(stdout);

  const double cpuBefore = CpuMilliseconds(program.process());
  const LONGLONG idleStart = Counter();
  ::Sleep(static_cast<DWORD>(idleSeconds) * 1000);
  const double cpuAfter = CpuMilliseconds(program.process());
  const double idleMs = Milliseconds(Counter() - idleStart);
  PrintFigure("idle_s", idleMs / 1000.0);
  PrintFigure("idle_cpu_ms", cpuAfter - cpuBefore);
  std::fflush(stdout);
  // Then the window hidden, as in the tray: "hidden" tells the observer when to read the memory again.
  if (HWND window = ShownWindow(windowClass, program.pid())) ::ShowWindow(window, SW_HIDE);
  ::Sleep(1000);
  std::printf("hidden\n");
  std::fflush(stdout);
  ::Sleep(kObserverGraceMs);
  return 0;
}
