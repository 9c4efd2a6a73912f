#include "command_driver_win.h"

namespace tovrek::e2e {
namespace {

struct Running {
  PipedRun* run;
  HANDLE process = nullptr;
  HANDLE pipe = nullptr;  // the driver's reading end
};

// Reads what is in the pipe now; false once every writer has let go.
bool ReadAvailable(HANDLE pipe, std::string& bytes) {
  DWORD available = 0;
  if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
  while (available > 0) {
    char buffer[4096];
    DWORD read = 0;
    if (!::ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &read, nullptr)) return false;
    bytes.append(buffer, read);
    available -= read;
  }
  return true;
}

}  // namespace

std::wstring PipedRun::Text() const {
  std::wstring text = Decode(bytes, CP_OEMCP);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  return text;
}

std::vector<PipedRun> RunWithPipes(const AppFolder& folder, const std::vector<std::wstring>& lines, DWORD timeoutMs) {
  std::vector<PipedRun> runs(lines.size());
  std::vector<Running> running;
  const LONGLONG start = Counter();
  for (size_t i = 0; i < lines.size(); ++i) {
    runs[i].arguments = lines[i];
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!::CreatePipe(&read, &write, &inherited, 0)) continue;
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);  // only the writing end goes to the exe
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = write;
    startup.hStdError = write;
    std::wstring commandLine = L"\"" + folder.exe() + L"\" " + lines[i];
    PROCESS_INFORMATION info{};
    runs[i].started = ::CreateProcessW(folder.exe().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                       folder.path().c_str(), &startup, &info) != 0;
    ::CloseHandle(write);  // the exe holds its own
    if (!runs[i].started) {
      ::CloseHandle(read);
      continue;
    }
    ::CloseHandle(info.hThread);
    running.push_back({&runs[i], info.hProcess, read});
  }
  WaitFor(
      timeoutMs,
      [&] {
        bool all = true;
        const double now = SecondsBetween(start, Counter());
        for (Running& r : running) {
          if (r.pipe && !ReadAvailable(r.pipe, r.run->bytes)) {
            ::CloseHandle(r.pipe);
            r.pipe = nullptr;
            r.run->endOfPipe = now;
          }
          if (r.run->exited < 0 && ::WaitForSingleObject(r.process, 0) == WAIT_OBJECT_0) {
            r.run->exited = now;
            ::GetExitCodeProcess(r.process, &r.run->code);
          }
          all = all && !r.pipe && r.run->exited >= 0;
        }
        return all;
      },
      10);
  for (Running& r : running) {
    if (r.pipe) ::CloseHandle(r.pipe);
    if (r.run->exited < 0) ::TerminateProcess(r.process, 99);
    ::CloseHandle(r.process);
  }
  for (const PipedRun& run : runs) {
    Print(L"OUTPUT of \"" + run.arguments + L"\" (exit code " + std::to_wstring(run.code) + L", pipe ended after " +
          std::to_wstring(run.endOfPipe) + L" s, process after " + std::to_wstring(run.exited) + L" s): " + run.Text());
  }
  return runs;
}

PipedRun RunWithPipe(const AppFolder& folder, const std::wstring& arguments, DWORD timeoutMs) {
  return RunWithPipes(folder, {arguments}, timeoutMs).front();
}

DWORD WaitForProgram(DWORD timeoutMs) {
  DWORD pid = 0;
  WaitFor(timeoutMs, [&] {
    const HWND main = ::FindWindowW(kMainClass, nullptr);
    if (main) ::GetWindowThreadProcessId(main, &pid);
    return pid != 0;
  });
  return pid;
}

bool Process::StartCommandLine(const std::wstring& exe, const std::wstring& commandLine, const std::wstring& folder,
                               const std::wstring& what) {
  return Launch(exe, commandLine, folder, nullptr, what);
}

bool Process::Adopt(DWORD pid, const std::wstring& what) {
  info_ = {};
  info_.hProcess = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (info_.hProcess) info_.dwProcessId = pid;
  return Check(info_.hProcess != nullptr, what + L" found (process " + std::to_wstring(pid) + L")");
}

}  // namespace tovrek::e2e
