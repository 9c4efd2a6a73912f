#include "app/single_instance_win.h"

#include "app/main_window.h"

namespace tovrek::app {
namespace {

constexpr wchar_t kRecordName[] = L"Local\\Tovrek2010.Program";

// The record: the program's process id, 0 until it is written.
struct Record {
  volatile LONG processId;
};

std::optional<DWORD> ReadProcessId(HANDLE record) {
  void* view = ::MapViewOfFile(record, FILE_MAP_READ, 0, 0, sizeof(Record));
  if (!view) return std::nullopt;
  const DWORD pid =
      static_cast<DWORD>(static_cast<const Record*>(view)->processId);  // a read-only view: no interlocked read
  ::UnmapViewOfFile(view);
  if (pid == 0) return std::nullopt;
  return pid;
}

bool ProcessRuns(DWORD pid) {
  win::UniqueHandleKernel process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
  return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace

SingleInstance SingleInstance::Claim() {
  SingleInstance instance;
  // A record whose program has ended lasts while another start still reads it: a moment, waited out.
  for (int tries = 0;; ++tries) {
    instance.record_.reset(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Record), kRecordName));
    if (!instance.record_) return instance;  // cannot tell: this start is not the program
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    const std::optional<DWORD> pid = ReadProcessId(instance.record_.get());
    instance.record_.reset();
    if (!pid || ProcessRuns(*pid) || tries == 20) return instance;
    ::Sleep(50);
  }
  instance.owned_ = true;
  if (void* view = ::MapViewOfFile(instance.record_.get(), FILE_MAP_WRITE, 0, 0, sizeof(Record))) {
    ::InterlockedExchange(&static_cast<Record*>(view)->processId, static_cast<LONG>(::GetCurrentProcessId()));
    ::UnmapViewOfFile(view);
  }
  return instance;
}

std::optional<DWORD> SingleInstance::RunningProgram() {
  win::UniqueHandleKernel record(::OpenFileMappingW(FILE_MAP_READ, FALSE, kRecordName));
  if (!record) return std::nullopt;
  const std::optional<DWORD> pid = ReadProcessId(record.get());
  if (!pid || !ProcessRuns(*pid)) return std::nullopt;
  return pid;
}

HWND MainWindowOf(DWORD pid) {
  for (HWND window = ::FindWindowExW(nullptr, nullptr, kMainWindowClass, nullptr); window;
       window = ::FindWindowExW(nullptr, window, kMainWindowClass, nullptr)) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == pid) return window;
  }
  return nullptr;
}

}  // namespace tovrek::app
