#include "e2e_driver_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "app/control_ids.h"
#include "scheduler/task_panel_ids.h"
#include "scheduler/input_prompt_win.h"

namespace tovrek::e2e {

namespace {

namespace ids = tovrek::app::ids;
namespace panel_ids = tovrek::scheduler::ids;
using tovrek::scheduler::InputPrompt;

constexpr UINT kSendTimeoutMs = 5000;
constexpr wchar_t kPromptCaption[] = L"请输入您要提醒的消息";
constexpr int kReminderAction = 5;  // "消息提醒" in the action list

int failures = 0;

// What the driver's keyboard hook has seen: the keys since the last PassedOf, and whether F24 came by.
std::vector<tovrek::testing::KeyStroke> watchedKeys;
bool sentinelSeen = false;

struct Search {
  DWORD pid;
  const wchar_t* className;
  const wchar_t* caption;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
  auto& s = *reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != s.pid || !::IsWindowVisible(window)) return TRUE;
  if (s.className && ClassOf(window) != s.className) return TRUE;
  if (s.caption && TextOf(window) != s.caption) return TRUE;
  s.found = window;
  return FALSE;
}

void HandleOwnMessages() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void SendInputs(const std::vector<INPUT>& inputs) {
  ::SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
}

// Where and when the driver last pressed the left button.
POINT lastPress{};
ULONGLONG lastPressTick = 0;
constexpr DWORD kDoubleClickMarginMs = 100;

// Presses the left button, as a click of its own. Two presses close together in time and place are a
// double-click by the system's rules: the second comes to the window as WM_LBUTTONDBLCLK, which a closed
// drop-down list takes no action on (under Wine). So a press near the one before waits until the double-click
// time has passed since that one.
void PressLeftButton(POINT screen) {
  const bool nearby = std::abs(screen.x - lastPress.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
                      std::abs(screen.y - lastPress.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK);
  const ULONGLONG apart = ULONGLONG{::GetDoubleClickTime()} + kDoubleClickMarginMs;
  const ULONGLONG since = ::GetTickCount64() - lastPressTick;
  if (lastPressTick != 0 && nearby && since < apart)
    WaitFor(
        static_cast<DWORD>(apart - since), [] { return false; }, 10);
  SendInputs({testing::PointerButtonAt(screen, MOUSEEVENTF_LEFTDOWN)});
  lastPress = screen;
  lastPressTick = ::GetTickCount64();
}

bool PointerAt(POINT point) {
  POINT now{};
  ::GetCursorPos(&now);
  return now.x == point.x && now.y == point.y;
}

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
  run(WindowsPath(argv[1]));
  Print(failures == 0 ? L"PASS: " + what : L"FAIL: " + what + L" (" + std::to_wstring(failures) + L" failed checks)");
  return failures == 0 ? 0 : 1;
}

bool WaitFor(DWORD timeoutMs, const std::function<bool()>& done, DWORD pollMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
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
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        kSendTimeoutMs, &copied);
  text.resize(copied);
  return text;
}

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
  return thread && ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

bool WaitUntilAnswering(HWND window, DWORD timeoutMs) {
  return WaitFor(timeoutMs, [window] {
    DWORD_PTR reply = 0;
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
  if (auto toDos = reinterpret_cast<ToDos>(
          reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")))) {
    if (WCHAR* dos = toDos(unixPath.c_str())) {
      std::wstring result = dos;
      ::HeapFree(::GetProcessHeap(), 0, dos);
      return result;
    }
  }
  std::wstring result = L"Z:" + path;
  for (wchar_t& c : result)
    if (c == L'/') c = L'\\';
  return result;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void TypeKeys(const std::wstring& text) { SendInputs(testing::TextInputs(text)); }

bool MovePointerTo(POINT screen) {
  const INPUT move = testing::PointerMove(screen);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::SendInput(1, const_cast<INPUT*>(&move), sizeof move);
    // The display reports the move back a little later: the pointer must still be there after that.
    if (WaitFor(
            3000, [&] { return PointerAt(screen); }, 10)) {
      WaitFor(
          60, [] { return false; }, 10);
      if (PointerAt(screen)) return true;
    }
  }
  return false;
}

bool ClickAt(POINT screen) {
  if (!MovePointerTo(screen)) {
    Print(L"NOTE: the pointer did not reach (" + std::to_wstring(screen.x) + L", " + std::to_wstring(screen.y) + L")");
    return false;
  }
  PressLeftButton(screen);
  SendInputs({testing::PointerButtonAt(screen, MOUSEEVENTF_LEFTUP)});
  return true;
}

static POINT MiddleOf(HWND window) {
  RECT frame{};
  ::GetWindowRect(window, &frame);
  return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

bool Click(HWND window) {
  const POINT middle = MiddleOf(window);
  if (::WindowFromPoint(middle) != window)
    Print(L"NOTE: another window lies over the middle of \"" + TextOf(window) + L"\"");
  return ClickAt(middle);
}

bool PressButton(HWND button) {
  const POINT middle = MiddleOf(button);
  if (!MovePointerTo(middle)) {
    Print(L"NOTE: the pointer did not reach \"" + TextOf(button) + L"\"");
    return false;
  }
  auto shows = [button](LRESULT state) { return (Send(button, BM_GETSTATE, 0, 0) & state) != 0; };
  // A resting pointer lights the button up after the hover time.
  if (!WaitFor(
          3000, [&] { return shows(BST_HOT); }, 20))
    Print(L"NOTE: \"" + TextOf(button) + L"\" never lit up under the pointer");
  PressLeftButton(middle);
  const bool pressed = WaitFor(
      3000, [&] { return shows(BST_PUSHED); }, 20);
  if (!pressed) Print(L"NOTE: \"" + TextOf(button) + L"\" never showed pressed");
  SendInputs({testing::PointerButtonAt(middle, MOUSEEVENTF_LEFTUP)});
  return pressed;
}

void PressKeys(std::initializer_list<WORD> keys) { SendInputs(testing::KeyInputs(testing::Chord(keys))); }

KeyWatch::KeyWatch() : hook_(::SetWindowsHookExW(WH_KEYBOARD_LL, &Proc, ::GetModuleHandleW(nullptr), 0)) {}

KeyWatch::~KeyWatch() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
}

LRESULT CALLBACK KeyWatch::Proc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool up = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
    if (key->vkCode == VK_F24) {
      if (up) sentinelSeen = true;
    } else {
      watchedKeys.push_back({static_cast<WORD>(key->vkCode), up});
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool KeyWatch::Settle() {
  sentinelSeen = false;
  PressKeys({VK_F24});
  return WaitFor(
      kStepTimeoutMs, [] { return sentinelSeen; }, 10);
}

std::vector<testing::KeyStroke> KeyWatch::PassedOf(std::initializer_list<WORD> keys) {
  Settle();
  watchedKeys.clear();
  PressKeys(keys);
  if (!Settle()) Check(false, L"F24 sent after the keys came by the driver's keyboard hook");
  return watchedKeys;
}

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
  path_ = folder;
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
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE output = ::CreateFileW(outputPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!Check(output != INVALID_HANDLE_VALUE, what + L": its output file made")) return false;
  const bool started = Launch(folder.exe(), L"\"" + folder.exe() + L"\" " + arguments, folder.path(), output, what);
  ::CloseHandle(output);  // the child holds its own
  return started;
}

bool Process::Launch(const std::wstring& exe, std::wstring commandLine, const std::wstring& folder, HANDLE output,
                     const std::wstring& what) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  const bool started = ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, output ? TRUE : FALSE, 0,
                                        nullptr, folder.c_str(), &startup, &info_) != 0;
  if (!started) info_ = {};
  return Check(started, what + L" started");
}

std::wstring Process::Output() const { return outputPath_.empty() ? L"" : Decode(ReadBytes(outputPath_), CP_OEMCP); }

bool Process::Running() const { return info_.hProcess && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

bool Process::WaitExit(DWORD timeoutMs) const {
  return info_.hProcess && ::WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess) ::GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

bool Process::Terminate() {
  if (!info_.hProcess) return false;
  if (Running()) ::TerminateProcess(info_.hProcess, 0);
  return WaitExit(10000);
}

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

int64_t WallClockMs() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000LL + now.wMilliseconds;
}

std::wstring TimeOfDayAhead(const AppFolder& folder, int64_t aheadMs, int number, int64_t& second) {
  const LONGLONG asked = Counter();
  RunToEnd(folder, L"/status", number);
  const int64_t margin = aheadMs + static_cast<int64_t>(SecondsBetween(asked, Counter()) * 3000);
  second = (WallClockMs() + margin) / 1000 + 1;  // a whole second, past midnight only in theory
  wchar_t at[16];
  std::swprintf(at, 16, L"%02d:%02d:%02d", static_cast<int>(second / 3600 % 24), static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60));
  return at;
}

HWND WaitForMainWindow(const Process& program) {
  HWND main = nullptr;
  WaitFor(kStartTimeoutMs, [&] {
    main = FindTopLevel(program.pid(), kMainClass, kMainTitle);
    return main != nullptr || FindTopLevel(program.pid(), nullptr, kAlreadyRunningTitle) != nullptr ||
           !program.Running();
  });
  if (!main && FindTopLevel(program.pid(), nullptr, kAlreadyRunningTitle))
    Print(L"NOTE: another Tovrek2010 runs in this Wine prefix; the program refused to start a second one");
  Check(main != nullptr, std::wstring(L"main window \"") + kMainTitle + L"\" shown");
  // Once its start-up is over and it waits for input, as a user sees it.
  if (main) ::WaitForInputIdle(program.handle(), kStartTimeoutMs);
  return main;
}

static bool FindMainControls(HWND main, MainControls& c) {
  c.main = main;
  c.clockPanel = ::GetDlgItem(main, ids::kClockPanel);
  c.hide = ::GetDlgItem(main, ids::kHide);
  c.toggle = ::GetDlgItem(main, ids::kTaskToggle);
  c.timeSync = ::GetDlgItem(main, ids::kTimeSync);
  c.settings = ::GetDlgItem(main, ids::kSettings);
  c.lock = ::GetDlgItem(main, ids::kLock);
  c.timeLeft = ::GetDlgItem(c.clockPanel, ids::kTimeLeft);
  return Check(c.clockPanel && c.hide && c.toggle && c.timeSync && c.settings && c.lock && c.timeLeft,
               L"controls found by id");
}

bool OpenTaskPanel(MainControls& c) {
  // The panel and its controls are made when it first opens.
  ::PostMessageW(c.toggle, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs,
                     [&] {
                       c.taskPanel = ::GetDlgItem(c.main, panel_ids::kTaskPanel);
                       return c.taskPanel && ::IsWindowVisible(c.taskPanel) && TextOf(c.toggle) == L"取消任务";
                     }),
             L"\"添加任务\" opens the task panel and reads \"取消任务\""))
    return false;
  c.delayOption = ::GetDlgItem(c.taskPanel, panel_ids::kDelayOption);
  c.minutesBox = ::GetDlgItem(c.taskPanel, panel_ids::kMinutesBox);
  c.actionList = ::GetDlgItem(c.taskPanel, panel_ids::kActionList);
  c.arm = ::GetDlgItem(c.taskPanel, panel_ids::kArm);
  return Check(c.delayOption && c.minutesBox && c.actionList && c.arm, L"the task panel's controls found by id");
}

bool AwaitMainWindowMade(const Process& program) {
  return Check(WaitFor(kStartTimeoutMs,
                       [&] {
                         HWND main = ::FindWindowW(kMainClass, nullptr);
                         DWORD pid = 0;
                         if (main) ::GetWindowThreadProcessId(main, &pid);
                         return pid == program.pid() || !program.Running();
                       }) &&
                   program.Running(),
               L"the program made its main window");
}

bool AwaitMainControls(const Process& program, MainControls& controls) {
  const HWND main = WaitForMainWindow(program);
  return main && FindMainControls(main, controls);
}

bool SetUpDelayReminder(DWORD pid, MainControls& c, int minutes, const std::wstring& message) {
  Check(TextOf(c.toggle) == L"添加任务", L"caption \"添加任务\"");
  // "添加任务" opens the task panel.
  if (!OpenTaskPanel(c)) return false;
  Check(TextOf(c.delayOption) == L"延时时间" && TextOf(c.arm) == L"执行", L"captions \"延时时间\", \"执行\"");

  // "延时时间" enables the minutes box; the minutes, typed over the selected default.
  ::PostMessageW(c.delayOption, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowEnabled(c.minutesBox) != 0; }),
             L"\"延时时间\" enables the minutes box"))
    return false;
  const std::wstring typed = std::to_wstring(minutes);
  Send(c.minutesBox, EM_SETSEL, 0, -1);
  Send(c.minutesBox, WM_CHAR, L'x', 0);  // refused by the digit filter
  for (const wchar_t digit : typed) Send(c.minutesBox, WM_CHAR, digit, 0);
  if (!Check(TextOf(c.minutesBox) == typed,
             L"minutes box reads \"" + typed + L"\" (got \"" + TextOf(c.minutesBox) + L"\")"))
    return false;

  // "消息提醒" picked as a user does: a click opens the list, End goes to its last entry and Up back to it (the
  // four actions after it), Enter takes it; the prompt opens once the list has closed.
  Click(c.actionList);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return Send(c.actionList, CB_GETDROPPEDSTATE, 0, 0) != 0; }),
             L"a click opens the action list"))
    return false;
  PressKeys({VK_END});
  for (int up = 0; up < 4; ++up) PressKeys({VK_UP});
  Check(WaitFor(kStepTimeoutMs, [&] { return Send(c.actionList, CB_GETCURSEL, 0, 0) == kReminderAction; }),
        L"End and Up go to \"消息提醒\"");
  PressKeys({VK_RETURN});
  HWND prompt = nullptr;
  WaitFor(kStepTimeoutMs,
          [&] { return (prompt = FindTopLevel(pid, InputPrompt::kClassName, kPromptCaption)) != nullptr; });
  if (!Check(prompt != nullptr, std::wstring(L"prompt \"") + kPromptCaption + L"\" shown")) return false;
  const HWND promptText = ::GetDlgItem(prompt, InputPrompt::kAnswerBox);
  const HWND promptOk = ::GetDlgItem(prompt, InputPrompt::kOkButton);
  Check(TextOf(promptText).empty() && TextOf(promptOk) == L"确定", L"prompt opens empty, with \"确定\"");
  Check(!::IsWindowEnabled(c.main), L"main window takes no input while the prompt is open");

  // The message, typed as keystrokes into the prompt's box (which has the focus once the prompt is active).
  ::SetForegroundWindow(prompt);
  WaitFor(2000, [&] { return ::GetForegroundWindow() == prompt; });
  TypeKeys(message);
  if (!WaitFor(3000, [&] { return TextOf(promptText) == message; })) {
    Print(L"NOTE: the keystrokes did not reach the prompt (got \"" + TextOf(promptText) +
          L"\"); typing with WM_CHAR instead");
    Send(promptText, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    for (const wchar_t ch : message) Send(promptText, WM_CHAR, ch, 0);
  }
  Check(TextOf(promptText) == message, L"prompt box reads \"" + message + L"\"");
  ::PostMessageW(promptOk, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindow(prompt); }), L"\"确定\" closes the prompt")) return false;
  Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowEnabled(c.main) != 0; }), L"main window enabled again");
  return true;
}

// Lets go of a mouse button or modifier key the system still holds down (left so by an earlier run of a driver
// or a test that ended mid-press), as a user's hand is off the keyboard and mouse before a click; says so when
// there was one.
static void ReleaseHeldInput() {
  std::vector<INPUT> releases;
  if (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
    INPUT up{};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    releases.push_back(up);
  }
  std::vector<testing::KeyStroke> keys;
  for (const WORD vk : {VK_LMENU, VK_RMENU, VK_LCONTROL, VK_RCONTROL, VK_LSHIFT, VK_RSHIFT, VK_LWIN, VK_RWIN})
    if (::GetAsyncKeyState(vk) & 0x8000) keys.push_back({vk, true});
  for (const INPUT& key : testing::KeyInputs(keys)) releases.push_back(key);
  if (releases.empty()) return;
  Print(L"NOTE: " + std::to_wstring(releases.size()) + L" mouse button(s) or key(s) were still held; let go");
  SendInputs(releases);
}

HWND OpenWithClick(DWORD pid, HWND button, const wchar_t* className, const wchar_t* caption) {
  const std::wstring pressed = TextOf(button);
  ReleaseHeldInput();
  // The window in front first: Wine drops a click whose activation of the window fails, as it may while the
  // program is activating the window itself.
  const HWND root = ::GetAncestor(button, GA_ROOT);
  if (!WaitFor(2000, [&] { return ::GetForegroundWindow() == root; })) ::SetForegroundWindow(root);
  PressButton(button);
  HWND window = nullptr;
  WaitFor(kStepTimeoutMs, [&] { return (window = FindTopLevel(pid, className, caption)) != nullptr; });
  if (!Check(window != nullptr, L"a click on \"" + pressed + L"\" opens the window \"" + caption + L"\"")) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    const HWND under = ::WindowFromPoint(pointer), foreground = ::GetForegroundWindow();
    Print(L"NOTE: under the pointer " + ClassOf(under) + L" \"" + TextOf(under) + L"\"; in front " +
          ClassOf(foreground) + L" \"" + TextOf(foreground) + L"\"");
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(button, nullptr), &thread);
    Print(L"NOTE: the program's thread: active " + ClassOf(thread.hwndActive) + L", focus " +
          ClassOf(thread.hwndFocus) + L" \"" + TextOf(thread.hwndFocus) + L"\", capture " +
          ClassOf(thread.hwndCapture) + L", flags " + std::to_wstring(thread.flags) + L"; button state " +
          std::to_wstring(Send(button, BM_GETSTATE, 0, 0)) + (::IsWindowEnabled(button) ? L"" : L", disabled") +
          (::FindWindowW(className, caption) ? L"; the window exists, hidden" : L""));
    RECT clip{};
    ::GetClipCursor(&clip);
    Print(L"NOTE: the pointer is kept within (" + std::to_wstring(clip.left) + L", " + std::to_wstring(clip.top) +
          L")-(" + std::to_wstring(clip.right) + L", " + std::to_wstring(clip.bottom) + L"); left button " +
          ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? L"down" : L"up") + L", Alt " +
          ((::GetAsyncKeyState(VK_MENU) & 0x8000) ? L"down" : L"up") + L", Ctrl " +
          ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) ? L"down" : L"up"));
  }
  return window;
}

bool PressArm(const MainControls& c, LONGLONG& pressedAt) {
  pressedAt = Counter();
  ::PostMessageW(c.arm, BM_CLICK, 0, 0);
  return Check(
      WaitFor(kStepTimeoutMs, [&] { return !::IsWindowVisible(c.taskPanel) && ::IsWindowVisible(c.timeLeft); }),
      L"\"执行\" hides the panel and shows the countdown line");
}

}  // namespace tovrek::e2e
