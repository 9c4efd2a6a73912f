/*
 * Starts copies of the program in a temporary folder, finds and questions their windows from
 * outside, and turns expectations into printed lines and a failure count. RunDriver calls a
 * driver's body; the Check calls made there raise one counter shared by the whole process, and
 * that counter decides the exit code. Within a body, AppFolder::Create comes first, then a Process
 * runs the copied exe, and WaitFor polls for the effects. Messages sent to the program's windows
 * carry a timeout, so a hung program costs seconds instead of blocking the driver.
 */
#include "e2e_driver_win.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace tovrek::e2e {

namespace {

constexpr UINT kSendTimeoutMs = 5000;

// A plain int without a lock, so Check belongs on one thread.
int failures = 0;

// Takes the criteria into the EnumWindows callback, which gets a single LPARAM, and brings the hit
// back out. It can live on FindTopLevel's stack because EnumWindows returns only after its last
// callback.
struct Search {
  DWORD pid;
  const wchar_t* className;
  const wchar_t* caption;
  HWND found;
};

// TRUE goes on to the next window and FALSE ends the enumeration, so the first match wins.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
  auto& s = *reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != s.pid || !::IsWindowVisible(window)) return TRUE;
  if (s.className && ClassOf(window) != s.className) return TRUE;
  // The caption comes last because TextOf sends messages to the other process and may wait for
  // seconds; the cheaper tests have sorted out most windows by then.
  if (s.caption && TextOf(window) != s.caption) return TRUE;
  s.found = window;
  return FALSE;
}

// PeekMessageW also runs waiting hook calls and messages sent by other threads, so calling it
// matters even when the queue is empty.
void HandleOwnMessages() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Deletes the files directly inside, then the folder itself, which Windows removes only when it is
// empty. The exe of a running process cannot be deleted, so that process must have ended before.
void RemoveFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW entry{};
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      ::DeleteFileW((folder + L"\\" + name).c_str());
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

void Print(const std::wstring& line) {
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  // The first call only measures. Given an explicit length it counts no terminating zero: "PASS:
  // 测试" is 8 characters and 6 + 2 * 3 = 12 bytes.
  std::string bytes(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
  bytes += '\n';
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

bool Check(bool ok, const std::wstring& what) {
  Print((ok ? L"PASS: " : L"FAIL: ") + what);
  if (!ok) ++failures;
  return ok;
}

int Failures() { return failures; }

int RunDriver(int argc, wchar_t** argv, const wchar_t* name, const std::wstring& what,
              const std::function<bool(const std::wstring& exe)>& run) {
  if (argc != 2) {
    Print(std::wstring(L"usage: ") + name + L" <path of Tovrek2010.exe>");
    return 2;
  }
  // The returned bool is ignored: false only means that the body stopped early. A body that gives
  // up must therefore have failed a Check, or the run still counts as passed.
  run(WindowsPath(argv[1]));
  Print(failures == 0 ? L"PASS: " + what : L"FAIL: " + what + L" (" + std::to_wstring(failures) + L" failed checks)");
  return failures == 0 ? 0 : 1;
}

bool WaitFor(DWORD timeoutMs, const std::function<bool()>& done, DWORD pollMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
    // The clock is read after the test, so a timeout of 0 still tests once and the last wait is
    // followed by a last test. With 120 ms and a poll of 50, and no message waking it earlier, the
    // tests come at about 0, 50, 100 and 120 ms.
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(pollMs, end - now)),
                                QS_ALLINPUT);
    HandleOwnMessages();
  }
}

std::wstring TextOf(HWND window) {
  if (!window) return {};
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) return {};
  // WM_GETTEXT's size includes the terminating zero but its result does not: for 测试 the length is
  // 2, the buffer 3 and `copied` 2. Resizing to `copied` drops the zero and also fits a text that
  // became shorter between the two messages.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        kSendTimeoutMs, &copied);
  text.resize(copied);
  return text;
}

// A result of 0 may be the window's real answer or a timeout. Pointers in `lParam` work across
// processes only for system messages that Windows marshals, those below WM_USER.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
  return static_cast<LRESULT>(result);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  ::GetClassNameW(window, name, 256);
  return name;
}

HWND FocusOf(HWND window) {
  const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // A window that is gone gives thread 0, which GetGUIThreadInfo would take as the foreground
  // thread; the test keeps another window's focus from being returned.
  return thread && ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

bool WaitUntilAnswering(HWND window, DWORD timeoutMs) {
  return WaitFor(timeoutMs, [window] {
    DWORD_PTR reply = 0;
    // WM_NULL asks for no action, so a reply shows only that the thread is taking messages again.
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &reply) != 0;
  });
}

HWND FindTopLevel(DWORD pid, const wchar_t* className, const wchar_t* caption) {
  Search search{pid, className, caption, nullptr};
  ::EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WindowsPath(const std::wstring& path) {
  if (path.empty() || path[0] != L'/') return path;
  std::string unixPath(
      static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, unixPath.data(), static_cast<int>(unixPath.size()), nullptr,
                        nullptr);
  using ToDos = WCHAR* (*)(const char*);
  // Only Wine's kernel32 exports this function, so looking it up is also the test for Wine.
  if (auto toDos = reinterpret_cast<ToDos>(
          reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")))) {
    if (WCHAR* dos = toDos(unixPath.c_str())) {
      // Copied first, because the returned string lies on the process heap and has to be freed
      // here.
      std::wstring result = dos;
      ::HeapFree(::GetProcessHeap(), 0, dos);
      return result;
    }
  }
  // Falls back on Wine's usual mapping of the root to Z:, so "/home/a.exe" becomes
  // "Z:\home\a.exe".
  std::wstring result = L"Z:" + path;
  for (wchar_t& c : result)
    if (c == L'/') c = L'\\';
  return result;
}

// Expects backslashes, which is why RunDriver passes the path through WindowsPath first.
// "C:\a\b.exe" gives "C:\a"; a path without a backslash comes back whole.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  ::CloseHandle(file);
  return ok;
}

std::string ReadBytes(const std::wstring& path) {
  // Sharing for writing lets Process::Output read the file while the program still has it open for
  // writing. A missing file and an empty one both give an empty string.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  ::CloseHandle(file);
  return bytes;
}

std::wstring Decode(std::string_view bytes, UINT codePage) {
  const int size = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t at = 0;
  // Empty lines are kept, but a final CR LF adds none: "a\r\n\r\nb" gives "a", "" and "b", while
  // "a\r\n" gives just "a".
  for (size_t end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

LONGLONG Counter() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double SecondsBetween(LONGLONG from, LONGLONG to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to - from) / static_cast<double>(frequency.QuadPart);
}

AppFolder::~AppFolder() {
  if (!path_.empty()) RemoveFolder(path_);
}

bool AppFolder::Create(const std::wstring& exe, const std::wstring& name) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + name + L" " + std::to_wstring(::GetCurrentProcessId());
  RemoveFolder(folder);
  if (!Check(::CreateDirectoryW(folder.c_str(), nullptr) != 0, L"fresh folder " + folder)) return false;
  // Set as soon as the folder exists, so that the destructor removes it even if a copy fails, and
  // before exe() and File(), which build on it.
  path_ = folder;
  // `this->` is needed because the parameter hides the method. Only the exe's copy is checked; a
  // missing picture does not stop the run.
  if (!Check(::CopyFileW(exe.c_str(), this->exe().c_str(), TRUE) != 0, L"copy of " + exe)) return false;
  ::CopyFileW((FolderOf(exe) + L"\\backpicture.jpg").c_str(), File(L"backpicture.jpg").c_str(), TRUE);
  return true;
}

Process::~Process() {
  if (!info_.hProcess) return;
  Terminate();
  ::CloseHandle(info_.hThread);
  ::CloseHandle(info_.hProcess);
}

bool Process::Start(const AppFolder& folder, const std::wstring& what) {
  return Start(folder.exe(), folder.path(), what);
}

bool Process::Start(const std::wstring& exe, const std::wstring& folder, const std::wstring& what) {
  return Launch(exe, L"\"" + exe + L"\"", folder, nullptr, what);
}

bool Process::StartWithArguments(const AppFolder& folder, const std::wstring& arguments, const std::wstring& outputName,
                                 const std::wstring& what) {
  outputPath_ = folder.File(outputName);
  // The handle must be inheritable, or the child could not use it as its standard output.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE output = ::CreateFileW(outputPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!Check(output != INVALID_HANDLE_VALUE, what + L": its output file made")) return false;
  const bool started = Launch(folder.exe(), L"\"" + folder.exe() + L"\" " + arguments, folder.path(), output, what);
  ::CloseHandle(output);  // the child holds its own
  return started;
}

// The command line is taken by value because CreateProcessW may write into the buffer it is given.
bool Process::Launch(const std::wstring& exe, std::wstring commandLine, const std::wstring& folder, HANDLE output,
                     const std::wstring& what) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  // Handles are inherited only when there is an output file; otherwise the child would also
  // receive whatever inheritable handles the driver holds.
  const bool started = ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, output ? TRUE : FALSE, 0,
                                        nullptr, folder.c_str(), &startup, &info_) != 0;
  // Zeroed so that the destructor, Running and WaitExit see that there is no process.
  if (!started) info_ = {};
  return Check(started, what + L" started");
}

std::wstring Process::Output() const { return outputPath_.empty() ? L"" : Decode(ReadBytes(outputPath_), CP_OEMCP); }

bool Process::Running() const { return info_.hProcess && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

bool Process::WaitExit(DWORD timeoutMs) const {
  return info_.hProcess && ::WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
  // Also the answer when no process was started, so this value alone does not prove that one is
  // running.
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess) ::GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

bool Process::Terminate() {
  if (!info_.hProcess) return false;
  // The exit code given here is 0, so ExitCode cannot tell this end from a successful one.
  // TerminateProcess returns before the process is gone, hence the wait that follows.
  if (Running()) ::TerminateProcess(info_.hProcess, 0);
  return WaitExit(10000);
}

// Runs in one folder need different numbers to keep their outputs apart, since the file is made
// anew each time. A failed start returns STILL_ACTIVE and no text; a run that outlasts the timeout
// fails the check and is terminated when `started` goes.
Outcome RunToEnd(const AppFolder& folder, const std::wstring& arguments, int number) {
  Process started;
  if (!started.StartWithArguments(folder, arguments, L"output-" + std::to_wstring(number) + L".txt",
                                  L"Tovrek2010.exe " + arguments))
    return {};
  Check(started.WaitExit(kStartTimeoutMs), L"\"" + arguments + L"\" ended");
  Outcome outcome{started.ExitCode(), started.Output()};
  while (!outcome.output.empty() && (outcome.output.back() == L'\n' || outcome.output.back() == L'\r'))
    outcome.output.pop_back();
  Print(L"OUTPUT of \"" + arguments + L"\" (exit code " + std::to_wstring(outcome.code) + L"): " + outcome.output);
  return outcome;
}

}  // namespace tovrek::e2e
