// End-to-end check of the real program: a reminder task set up through the main window's controls, as a
// user (or a UI automation tool) would, carried out one minute later.
//
// Usage: reminder_e2e <path of Tovrek2010.exe>
//
// The exe is copied into a fresh folder whose name holds a blank (so it starts without 配置.ini and with a
// path that needs quoting), started, and driven through its windows found by class, caption and control id:
// "添加任务", "延时时间", 1 minute, "消息提醒", the prompt's text and "确定", then "执行". The driver then waits
// for the reminder window and checks its text, and checks the countdown line shown meanwhile. It prints one
// PASS or FAIL line per check and returns 0 when all passed. This is a driver program, not a unit test: it
// waits by polling with short sleeps, for at most a little over the task's minute.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/reminder_window_win.h"

namespace {

namespace ids = tovrek::app::ids;
using tovrek::scheduler::FrmShow;
using tovrek::scheduler::FrmTx;

constexpr wchar_t kMainClass[] = L"Tovrek2010.FrmMain";
constexpr wchar_t kMainTitle[] = L"Tovrek2010";
constexpr wchar_t kPromptCaption[] = L"请输入您要提醒的消息";
constexpr wchar_t kMessage[] = L"该喝水了 e2e";
constexpr wchar_t kCountdownPrefix[] = L"距离您设定的任务还有";
constexpr int kReminderAction = 5;  // "消息提醒" in the action list
constexpr DWORD kStepTimeoutMs = 10000;
constexpr DWORD kReminderTimeoutMs = 75000;
constexpr UINT kSendTimeoutMs = 5000;

int failures = 0;

void Print(const std::wstring& line) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr,
                        nullptr);
  bytes += '\n';
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

bool Check(bool ok, const std::wstring& what) {
  Print((ok ? L"PASS: " : L"FAIL: ") + what);
  if (!ok) ++failures;
  return ok;
}

// Polls `done` every 50 ms until it holds or `timeoutMs` has passed.
bool WaitFor(DWORD timeoutMs, const std::function<bool()>& done) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (::GetTickCount64() >= end) return false;
    ::Sleep(50);
  }
}

// Text of a window of another process, asked for with WM_GETTEXT (controls keep their own texts).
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

// A visible top-level window of process `pid` with this class (any when null) and caption.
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
  if (TextOf(window) != s.caption) return TRUE;
  s.found = window;
  return FALSE;
}

HWND FindTopLevel(DWORD pid, const wchar_t* className, const wchar_t* caption) {
  Search search{pid, className, caption, nullptr};
  ::EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The path of the exe as Windows sees it: under Wine a Unix path given on the command line is turned
// into its DOS form.
std::wstring WindowsPath(const std::wstring& path) {
  if (path.empty() || path[0] != L'/') return path;
  std::string unixPath(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr,
                                                                  nullptr)),
                       '\0');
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

// Reads a whole number at `at`, moving past it; -1 when there is no digit.
int ReadNumber(const std::wstring& text, size_t& at) {
  int value = -1;
  while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') value = (value < 0 ? 0 : value * 10) + (text[at++] - L'0');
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

// Types `text` into the focused control of the foreground window, as keystrokes.
void TypeKeys(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wScan = c;
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

struct Program {
  PROCESS_INFORMATION info{};
  std::wstring folder;
  ~Program() {
    if (info.hProcess) {
      ::TerminateProcess(info.hProcess, 0);
      ::WaitForSingleObject(info.hProcess, 10000);
      ::CloseHandle(info.hThread);
      ::CloseHandle(info.hProcess);
    }
    if (!folder.empty()) RemoveFolder(folder);
  }
};

bool Run(const std::wstring& exe) {
  Program program;
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  program.folder = std::wstring(temp) + L"tovrek e2e " + std::to_wstring(::GetCurrentProcessId());
  RemoveFolder(program.folder);
  if (!Check(::CreateDirectoryW(program.folder.c_str(), nullptr) != 0, L"fresh folder " + program.folder)) {
    program.folder.clear();
    return false;
  }
  const std::wstring copy = program.folder + L"\\Tovrek2010.exe";
  if (!Check(::CopyFileW(exe.c_str(), copy.c_str(), TRUE) != 0, L"copy of " + exe)) return false;
  ::CopyFileW((FolderOf(exe) + L"\\backpicture.jpg").c_str(), (program.folder + L"\\backpicture.jpg").c_str(), TRUE);

  std::wstring commandLine = L"\"" + copy + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!Check(::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              program.folder.c_str(), &startup, &program.info) != 0,
             L"program started"))
    return false;
  const DWORD pid = program.info.dwProcessId;

  HWND main = nullptr;
  WaitFor(kStepTimeoutMs, [&] {
    main = FindTopLevel(pid, kMainClass, kMainTitle);
    return main != nullptr || FindTopLevel(pid, nullptr, L"重复启动") != nullptr;
  });
  if (!main && FindTopLevel(pid, nullptr, L"重复启动"))
    Print(L"NOTE: another Tovrek2010 runs in this Wine prefix; the program refused to start a second one");
  if (!Check(main != nullptr, L"main window \"Tovrek2010\" shown")) return false;
  const HWND taskPanel = ::GetDlgItem(main, ids::kTaskPanel);
  const HWND clockPanel = ::GetDlgItem(main, ids::kClockPanel);
  const HWND toggle = ::GetDlgItem(main, ids::kTaskToggle);
  const HWND delayOption = ::GetDlgItem(taskPanel, ids::kOption2);
  const HWND minutesBox = ::GetDlgItem(taskPanel, ids::kMinutesBox);
  const HWND actionList = ::GetDlgItem(taskPanel, ids::kActionList);
  const HWND arm = ::GetDlgItem(taskPanel, ids::kArm);
  const HWND timeLeft = ::GetDlgItem(clockPanel, ids::kTimeLeft);
  if (!Check(taskPanel && clockPanel && toggle && delayOption && minutesBox && actionList && arm && timeLeft,
             L"controls found by id"))
    return false;
  Check(TextOf(toggle) == L"添加任务" && TextOf(delayOption) == L"延时时间" && TextOf(arm) == L"执行",
        L"captions \"添加任务\", \"延时时间\", \"执行\"");

  // "添加任务" opens the task panel.
  ::PostMessageW(toggle, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowVisible(taskPanel) && TextOf(toggle) == L"取消任务"; }),
             L"\"添加任务\" opens the task panel and reads \"取消任务\""))
    return false;

  // "延时时间" enables the minutes box; one minute, typed over the selected default.
  ::PostMessageW(delayOption, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowEnabled(minutesBox) != 0; }),
             L"\"延时时间\" enables the minutes box"))
    return false;
  Send(minutesBox, EM_SETSEL, 0, -1);
  Send(minutesBox, WM_CHAR, L'x', 0);  // refused by the digit filter
  Send(minutesBox, WM_CHAR, L'1', 0);
  if (!Check(TextOf(minutesBox) == L"1", L"minutes box reads \"1\" (got \"" + TextOf(minutesBox) + L"\")"))
    return false;

  // "消息提醒" opens the modal prompt inside the choice's handler: the choice is posted, never sent.
  Send(actionList, CB_SETCURSEL, kReminderAction, 0);
  ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(ids::kActionList, CBN_SELENDOK), reinterpret_cast<LPARAM>(actionList));
  HWND prompt = nullptr;
  WaitFor(kStepTimeoutMs, [&] { return (prompt = FindTopLevel(pid, FrmShow::kClassName, kPromptCaption)) != nullptr; });
  if (!Check(prompt != nullptr, std::wstring(L"prompt \"") + kPromptCaption + L"\" shown")) return false;
  const HWND promptText = ::GetDlgItem(prompt, FrmShow::kText1);
  const HWND promptOk = ::GetDlgItem(prompt, FrmShow::kCommand1);
  Check(TextOf(promptText).empty() && TextOf(promptOk) == L"确定", L"prompt opens empty, with \"确定\"");
  Check(!::IsWindowEnabled(main), L"main window takes no input while the prompt is open");

  // The message, typed as keystrokes into the prompt's box (which has the focus once the prompt is active).
  ::SetForegroundWindow(prompt);
  WaitFor(2000, [&] { return ::GetForegroundWindow() == prompt; });
  TypeKeys(kMessage);
  if (!WaitFor(3000, [&] { return TextOf(promptText) == kMessage; })) {
    Print(L"NOTE: the keystrokes did not reach the prompt (got \"" + TextOf(promptText) +
          L"\"); typing with WM_CHAR instead");
    Send(promptText, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    for (const wchar_t c : std::wstring(kMessage)) Send(promptText, WM_CHAR, c, 0);
  }
  Check(TextOf(promptText) == kMessage, std::wstring(L"prompt box reads \"") + kMessage + L"\"");
  ::PostMessageW(promptOk, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindow(prompt); }), L"\"确定\" closes the prompt"))
    return false;
  Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowEnabled(main) != 0; }), L"main window enabled again");

  // "执行" arms the task: the panel goes, the countdown line shows.
  ::PostMessageW(arm, BM_CLICK, 0, 0);
  const ULONGLONG armedAt = ::GetTickCount64();
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindowVisible(taskPanel) && ::IsWindowVisible(timeLeft); }),
             L"\"执行\" hides the panel and shows the countdown line"))
    return false;
  std::wstring firstCountdown;
  WaitFor(5000, [&] { return CountdownSeconds(firstCountdown = TextOf(timeLeft)) >= 0; });
  const int firstSeconds = CountdownSeconds(firstCountdown);
  Check(firstSeconds >= 50 && firstSeconds <= 59,
        L"countdown line reads \"" + firstCountdown + L"\" (0小时0分钟5x秒 expected)");
  Print(L"COUNTDOWN: " + firstCountdown);

  // At zero the reminder window shows the message.
  HWND reminder = nullptr;
  int lastSeconds = firstSeconds;
  WaitFor(kReminderTimeoutMs, [&] {
    if (const int seconds = CountdownSeconds(TextOf(timeLeft)); seconds >= 0) lastSeconds = seconds;
    return (reminder = FindTopLevel(pid, FrmTx::kClassName, FrmTx::kCaption)) != nullptr;
  });
  const double after = static_cast<double>(::GetTickCount64() - armedAt) / 1000.0;
  Check(lastSeconds >= 0 && lastSeconds <= 2, L"countdown went down to " + std::to_wstring(lastSeconds) + L" s");
  if (!Check(reminder != nullptr, std::wstring(L"reminder window \"") + FrmTx::kCaption + L"\" shown after " +
                                      std::to_wstring(static_cast<int>(after)) + L" s"))
    return false;
  Check(after >= 55.0 && after <= 66.0, L"reminder came about a minute after arming (" +
                                            std::to_wstring(static_cast<int>(after)) + L" s)");
  const std::wstring shown = TextOf(::GetDlgItem(reminder, FrmTx::kLabel2));
  Check(shown == kMessage, L"reminder text reads \"" + shown + L"\"");
  Print(L"REMINDER: " + shown);
  Check(WaitFor(kStepTimeoutMs, [&] { return TextOf(toggle) == L"添加任务" && !::IsWindowVisible(timeLeft); }),
        L"after the task the command reads \"添加任务\" again and the countdown line is hidden");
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

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    Print(L"usage: reminder_e2e <path of Tovrek2010.exe>");
    return 2;
  }
  Run(WindowsPath(argv[1]));
  Print(failures == 0 ? L"PASS: reminder end to end" : L"FAIL: reminder end to end (" +
                                                          std::to_wstring(failures) + L" failed checks)");
  return failures == 0 ? 0 : 1;
}
