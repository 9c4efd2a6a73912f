// The start-up benchmark's probe. Two ways to run it:
//   measure_startup [--runs N] [--timeout SECONDS] [--trace FOLDER] EXE CLASS [EXE CLASS...]
//     starts each program once unmeasured, then N rounds of one start of each in turn (the programs alternate, so
//     that a slow spell of the machine falls on all of them alike), and measures with the performance counter how
//     long each start takes until its main window (of that class) is visible. With --trace, each timed start notes
//     its steps into FOLDER/trace-<program>-<round>.txt (TOVREK_STARTUP_TRACE) and is kept until it has written
//     them. Prints "startup_ms_runs P t1 t2...", "startup_ms_median P t", "startup_ms_min P t" and
//     "startup_ms_max P t" for each program P (1, 2, ... in the order given).
//   measure_startup --kept [--settle SECONDS] [--idle SECONDS] [--timeout SECONDS] EXE CLASS
//     starts the program once more and keeps it: its memory after the settling time, the CPU time it spends while
//     idle, then its window hidden, as in the tray. "shown" and "hidden" tell an outside observer when to read the
//     process's figures (under Wine 8 the private bytes and the CPU times of another process read 0;
//     bench/startup.sh takes them from /proc).
// Each line is "name value..." (times in ms, memory in KiB), for bench/startup.sh to read. --timeout is how long a
// window may take to show, and a traced start to write its steps after that (30 s; a 32-bit program under
// emulation takes over a minute to show its window).
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_driver_win.h"

namespace {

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
  bool WaitShown(const std::wstring& windowClass, DWORD timeoutMs) const {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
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
  std::fprintf(stderr,
               "usage: measure_startup [--runs N] [--timeout SECONDS] [--trace FOLDER] EXE CLASS [EXE CLASS...]\n"
               "       measure_startup --kept [--settle SECONDS] [--idle SECONDS] [--timeout SECONDS] EXE CLASS\n");
  return 2;
}

struct Program {
  std::wstring exe;
  std::wstring windowClass;
  std::wstring folder;  // it starts in its own folder, where it reads its settings
};

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The step trace of one start goes to `path` (empty: none); the started program inherits the variable.
void TraceNextStartTo(const std::wstring& path) {
  ::SetEnvironmentVariableW(L"TOVREK_STARTUP_TRACE", path.empty() ? nullptr : path.c_str());
}

int TimeStarts(const std::vector<Program>& programs, int runs, DWORD timeoutMs, const std::wstring& traceFolder) {
  // One unmeasured start of each first, so that every measured start finds its exe and DLLs in the caches.
  for (const Program& program : programs) {
    Started warmUp(program.exe, program.folder);
    if (!warmUp.ok() || !warmUp.WaitShown(program.windowClass, timeoutMs)) {
      std::fwprintf(stderr, L"%ls did not start or did not show its window\n", program.exe.c_str());
      return 1;
    }
  }
  std::vector<std::vector<double>> times(programs.size());
  for (int run = 1; run <= runs; ++run) {
    for (size_t p = 0; p < programs.size(); ++p) {
      const Program& program = programs[p];
      std::wstring trace;
      if (!traceFolder.empty()) {
        trace = traceFolder + L"\\trace-" + std::to_wstring(p + 1) + L"-" + std::to_wstring(run) + L".txt";
        ::DeleteFileW(trace.c_str());
      }
      TraceNextStartTo(trace);
      const LONGLONG start = Counter();
      Started started(program.exe, program.folder);
      if (!started.ok() || !started.WaitShown(program.windowClass, timeoutMs)) {
        std::fwprintf(stderr, L"round %d: the window of %ls did not show\n", run, program.exe.c_str());
        return 1;
      }
      times[p].push_back(Milliseconds(Counter() - start));
      // The trace is written once the first screen has painted: the start is ended only then.
      const ULONGLONG end = ::GetTickCount64() + timeoutMs;
      while (!trace.empty() && !FileExists(trace) && ::GetTickCount64() < end &&
             ::WaitForSingleObject(started.process(), 0) == WAIT_TIMEOUT)
        ::Sleep(5);
    }
  }
  TraceNextStartTo(L"");
  for (size_t p = 0; p < programs.size(); ++p) {
    const int number = static_cast<int>(p + 1);
    std::printf("startup_ms_runs %d", number);
    for (double t : times[p]) std::printf(" %.1f", t);
    std::printf("\n");
    std::vector<double> sorted = times[p];
    std::sort(sorted.begin(), sorted.end());
    std::printf("startup_ms_median %d %.2f\n", number, sorted[sorted.size() / 2]);
    std::printf("startup_ms_min %d %.2f\n", number, sorted.front());
    std::printf("startup_ms_max %d %.2f\n", number, sorted.back());
  }
  std::fflush(stdout);
  return 0;
}

int KeepOne(const Program& program, int settleSeconds, int idleSeconds, DWORD timeoutMs) {
  // "shown" tells the outside observer when the clock starts; the program is kept a little past the idle time
  // so that the observer can take its last reading.
  Started started(program.exe, program.folder);
  if (!started.ok() || !started.WaitShown(program.windowClass, timeoutMs)) {
    std::fprintf(stderr, "the window did not show\n");
    return 1;
  }
  std::printf("shown\n");
  std::fflush(stdout);
  ::Sleep(static_cast<DWORD>(settleSeconds) * 1000);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (::GetProcessMemoryInfo(started.process(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    PrintFigure("private_kib", static_cast<double>(memory.PrivateUsage) / 1024.0);
    PrintFigure("working_set_kib", static_cast<double>(memory.WorkingSetSize) / 1024.0);
  }
  std::fflush(stdout);

  const double cpuBefore = CpuMilliseconds(started.process());
  const LONGLONG idleStart = Counter();
  ::Sleep(static_cast<DWORD>(idleSeconds) * 1000);
  const double cpuAfter = CpuMilliseconds(started.process());
  const double idleMs = Milliseconds(Counter() - idleStart);
  PrintFigure("idle_s", idleMs / 1000.0);
  PrintFigure("idle_cpu_ms", cpuAfter - cpuBefore);
  std::fflush(stdout);
  // Then the window hidden, as in the tray: "hidden" tells the observer when to read the memory again.
  if (HWND window = ShownWindow(program.windowClass, started.pid())) ::ShowWindow(window, SW_HIDE);
  ::Sleep(1000);
  std::printf("hidden\n");
  std::fflush(stdout);
  ::Sleep(kObserverGraceMs);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 9;
  int settleSeconds = 10;
  int idleSeconds = 30;
  int timeoutSeconds = 30;
  bool kept = false;
  std::wstring traceFolder;
  std::vector<std::wstring> positional;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if ((arg == L"--runs" || arg == L"--settle" || arg == L"--idle" || arg == L"--timeout") && i + 1 < argc) {
      const int value = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
      (arg == L"--runs"     ? runs
       : arg == L"--settle" ? settleSeconds
       : arg == L"--idle"   ? idleSeconds
                            : timeoutSeconds) = value;
    } else if (arg == L"--trace" && i + 1 < argc) {
      traceFolder = tovrek::e2e::WindowsPath(argv[++i]);
    } else if (arg == L"--kept") {
      kept = true;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() % 2 != 0 || runs < 1 || settleSeconds < 0 || idleSeconds < 1 ||
      timeoutSeconds < 1 || (kept && positional.size() != 2))
    return Usage();
  std::vector<Program> programs;
  for (size_t i = 0; i < positional.size(); i += 2) {
    const std::wstring exe = tovrek::e2e::WindowsPath(positional[i]);
    programs.push_back({exe, positional[i + 1], exe.substr(0, exe.find_last_of(L'\\'))});
  }
  const DWORD timeoutMs = static_cast<DWORD>(timeoutSeconds) * 1000;
  return kept ? KeepOne(programs.front(), settleSeconds, idleSeconds, timeoutMs)
              : TimeStarts(programs, runs, timeoutMs, traceFolder);
}
