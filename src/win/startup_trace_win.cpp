#include "win/startup_trace.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace tovrek::win {
namespace {

constexpr int kMostSteps = 32;

struct Step {
  const char* name;
  double milliseconds;
};

// Plain arrays: the trace is linked into the benchmark's bare window too, which uses nothing else.
struct Trace {
  bool on = false;
  wchar_t path[MAX_PATH] = {};
  double startMs = 0;       // milliseconds from the process's creation to `startCount`
  LONGLONG startCount = 0;  // the performance counter then
  LONGLONG frequency = 1;
  Step steps[kMostSteps] = {};
  int stepCount = 0;
  wchar_t handshake[MAX_PATH] = {};  // empty: no memory sampler
};

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

ULONGLONG Value(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Writes the file whole under another name, then renames it: a reader never sees half of it.
bool WriteWhole(const wchar_t* path, const char* text, DWORD size) {
  wchar_t partial[MAX_PATH + 8];
  std::swprintf(partial, MAX_PATH + 8, L"%ls.part", path);
  HANDLE file = ::CreateFileW(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file, text, size, &written, nullptr) && written == size;
  return ::CloseHandle(file) && ok && ::MoveFileExW(partial, path, MOVEFILE_REPLACE_EXISTING);
}

// Hands `step` to an outside sampler through the handshake file and waits, at most a second, until the sampler
// has read the process's memory and removed the file.
void HandOver(const wchar_t* handshake, const char* step) {
  if (!WriteWhole(handshake, step, static_cast<DWORD>(std::strlen(step)))) return;
  for (int waited = 0; waited < 1000 && ::GetFileAttributesW(handshake) != INVALID_FILE_ATTRIBUTES; ++waited)
    ::Sleep(1);
}

}  // namespace

void BeginStartupTrace() {
  Trace& trace = TheTrace();
  const DWORD length = ::GetEnvironmentVariableW(L"TOVREK_STARTUP_TRACE", trace.path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  FILETIME created, exited, kernel, user, now;
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
  ::GetSystemTimeAsFileTime(&now);
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  trace.startMs = static_cast<double>(Value(now) - Value(created)) / 10000.0;
  trace.startCount = count.QuadPart;
  trace.frequency = frequency.QuadPart;
  if (::GetEnvironmentVariableW(L"TOVREK_STARTUP_HANDSHAKE", trace.handshake, MAX_PATH) >= MAX_PATH)
    trace.handshake[0] = L'\0';
  trace.on = true;
}

void MarkStartupStep(const char* step) {
  Trace& trace = TheTrace();
  if (!trace.on || trace.stepCount == kMostSteps) return;
  LARGE_INTEGER count;
  ::QueryPerformanceCounter(&count);
  const double sinceStart =
      static_cast<double>(count.QuadPart - trace.startCount) * 1000.0 / static_cast<double>(trace.frequency);
  trace.steps[trace.stepCount++] = {step, trace.startMs + sinceStart};
  if (trace.handshake[0]) HandOver(trace.handshake, step);
}

void FinishStartupTrace() {
  Trace& trace = TheTrace();
  if (!trace.on) return;
  // Nothing but the start's own messages waits yet: the paints of the first screen.
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  MarkStartupStep("idle");
  trace.on = false;
  char text[kMostSteps * 64];
  int size = 0;
  for (int i = 0; i < trace.stepCount; ++i) {
    const int room = static_cast<int>(sizeof text) - size;
    const Step& step = trace.steps[i];
    const int added = std::snprintf(text + size, static_cast<size_t>(room), "%s %.2f\n", step.name, step.milliseconds);
    if (added < 0 || added >= room) break;
    size += added;
  }
  WriteWhole(trace.path, text, static_cast<DWORD>(size));
}

}  // namespace tovrek::win
