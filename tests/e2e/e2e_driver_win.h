#pragma once
// Pieces of the programs that drive the real exe through its windows, as a user (or a UI automation tool)
// would: windows of another process found by class, caption and control id, texts read with WM_GETTEXT,
// buttons pressed with posted messages or with real clicks and keys (SendInput), a fresh folder for each run
// of the exe, one PASS or FAIL line per check. These are driver programs, not unit tests: they wait by polling
// with short waits.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "wine/input_events.h"

namespace tovrek::e2e {

inline constexpr wchar_t kMainClass[] = L"Tovrek2010.FrmMain";
inline constexpr wchar_t kMainTitle[] = L"Tovrek2010";
inline constexpr wchar_t kAlreadyRunningTitle[] = L"重复启动";
inline constexpr wchar_t kConfigFileName[] = L"配置.ini";
inline constexpr DWORD kStepTimeoutMs = 10000;
// How long a started program may take to show its first window. The shipped 32-bit exe starts in over a minute
// where the kernel does not run 32-bit code and Wine's 32-bit half runs under emulation.
inline constexpr DWORD kStartTimeoutMs = 300000;

// One line on stdout, in UTF-8, flushed at once.
void Print(const std::wstring& line);

// Prints "PASS: what" or "FAIL: what" and counts the failures; returns `ok`.
bool Check(bool ok, const std::wstring& what);
int Failures();

// The whole of a driver's wmain for one exe: `name <path of Tovrek2010.exe>` runs `run` with the exe's path as
// Windows sees it, then prints "PASS: what" or "FAIL: what (N failed checks)". 0 when every check passed, 1 when
// one failed, 2 for a wrong command line.
int RunDriver(int argc, wchar_t** argv, const wchar_t* name, const std::wstring& what,
              const std::function<bool(const std::wstring& exe)>& run);

// Polls `done` every `pollMs` until it holds or `timeoutMs` has passed; returns whether it held. Meanwhile the
// driver's own messages are handled (the calls of its keyboard hook, see KeyWatch).
bool WaitFor(DWORD timeoutMs, const std::function<bool()>& done, DWORD pollMs = 50);

// Waits until the thread of `window` answers a message within 100 ms: it has finished what it was doing (a slow
// first paint, say, where the 32-bit exe is emulated), so that its keyboard hook answers the keys sent next
// within the system's time limit for such hooks instead of being passed over. True when it answers.
bool WaitUntilAnswering(HWND window, DWORD timeoutMs = kStartTimeoutMs);

// Text of a window of another process, asked for with WM_GETTEXT (controls keep their own texts); empty
// for a null window or one that does not answer within 5 s.
std::wstring TextOf(HWND window);
// SendMessage that gives up on a hung window after 5 s (and then returns 0).
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
std::wstring ClassOf(HWND window);
// The window with the keyboard focus in the thread of `window` (a window of another process); null if none.
HWND FocusOf(HWND window);

// A visible top-level window of process `pid` with this class and caption; a null class or caption
// matches any.
HWND FindTopLevel(DWORD pid, const wchar_t* className, const wchar_t* caption);

// The path as Windows sees it: under Wine a Unix path given on the command line is turned into its DOS form.
std::wstring WindowsPath(const std::wstring& path);
std::wstring FolderOf(const std::wstring& path);
bool FileExists(const std::wstring& path);

// Sends these inputs at once (SendInput).
void SendInputs(const std::vector<INPUT>& inputs);
// Lets go of a mouse button or modifier key the system still holds down (left so by an earlier run of a driver
// or a test that ended mid-press), as a user's hand is off the keyboard and mouse before a click; says so when
// there was one.
void ReleaseHeldInput();
// The middle of a window, in screen coordinates.
POINT MiddleOf(HWND window);

// Types `text` into the focused control of the foreground window, as Unicode keystrokes (SendInput).
void TypeKeys(const std::wstring& text);

// Real input (SendInput), which Wine hands on as a user's: first to the low-level keyboard hooks, then to the
// window under the pointer or to the one with the keyboard focus. Nothing waits for the program to take it:
// the callers wait for its effect.
// Moves the pointer to the point `screen` and waits until it is there; false when it never got there.
bool MovePointerTo(POINT screen);
// A left click at the point `screen`, or in the middle of `window`. Each press is a click of its own: one close
// to the driver's press before waits until the system's double-click time has passed since that one.
bool ClickAt(POINT screen);
bool Click(HWND window);
// Presses a push button as a user does: the pointer rests on its middle until the button lights up (it has
// seen the pointer), the mouse button goes down and is held until the button shows pressed, then up. A NOTE
// says which of these the button never showed; the caller checks the press's effect.
bool PressButton(HWND button);
// Keys pressed in order and released in reverse order (Alt+Tab), or one key.
void PressKeys(std::initializer_list<WORD> keys);

// The driver's own low-level keyboard hook: installed before the program installs its keyboard filter, it is
// called after it, so it sees only the keys the filter passed on. One at a time.
class KeyWatch {
 public:
  KeyWatch();
  ~KeyWatch();
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;

  bool Installed() const { return hook_ != nullptr; }
  // Sends the keys as PressKeys does and returns those that reached this hook, once all have gone by.
  std::vector<testing::KeyStroke> PassedOf(std::initializer_list<WORD> keys);
  // Waits until every input sent so far has gone through the hooks: sends F24, which nothing uses, and waits
  // until it comes by.
  bool Settle();

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam);
  HHOOK hook_ = nullptr;
};

// Whole files as bytes, and text in a code page (the configuration file is in 936).
bool WriteBytes(const std::wstring& path, std::string_view bytes);
std::string ReadBytes(const std::wstring& path);
std::wstring Decode(std::string_view bytes, UINT codePage);
// The lines of a text whose lines end in CR LF (the last one may lack its end).
std::vector<std::wstring> Lines(const std::wstring& text);

// The performance counter now, and the seconds between two of its readings.
LONGLONG Counter();
double SecondsBetween(LONGLONG from, LONGLONG to);

// A fresh folder under %TEMP% holding a copy of the exe (and the lock screen's stock picture beside it),
// so that the program starts without 配置.ini; its name holds a blank, so the path needs quoting. The
// folder goes, with all in it, when this object goes: declare it before the processes that run from it.
class AppFolder {
 public:
  AppFolder() = default;
  ~AppFolder();
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  // Makes "%TEMP%\<name> <this process's id>" (emptied first if it is left from an earlier run) and copies
  // `exe` into it as Tovrek2010.exe. Checks each step.
  bool Create(const std::wstring& exe, const std::wstring& name);
  const std::wstring& path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
  std::wstring exe() const { return File(L"Tovrek2010.exe"); }

 private:
  std::wstring path_;
};

// One run of the exe, started in its own folder; terminated when this object goes if it still runs.
class Process {
 public:
  Process() = default;
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // CreateProcess of the folder's exe, with the folder as the working directory. Checks it.
  bool Start(const AppFolder& folder, const std::wstring& what);
  // The same for an exe that lies in a folder made otherwise.
  bool Start(const std::wstring& exe, const std::wstring& folder, const std::wstring& what);
  // Any program with this whole command line, in `folder`, holding no handle of the driver's.
  bool StartCommandLine(const std::wstring& exe, const std::wstring& commandLine, const std::wstring& folder,
                        const std::wstring& what);
  // The folder's exe with `arguments` on its command line, its standard output and error going to the file
  // `outputName` in the folder (read with Output).
  bool StartWithArguments(const AppFolder& folder, const std::wstring& arguments, const std::wstring& outputName,
                          const std::wstring& what);
  // The program a start with a command started as a process of its own: this object owns it from now on
  // (found by its process id; see command_driver_win.h). Checks it.
  bool Adopt(DWORD pid, const std::wstring& what);
  // What the process has written so far to its standard output and error (in the console's code page, as the
  // program writes into a file), as text.
  std::wstring Output() const;
  DWORD pid() const { return info_.dwProcessId; }
  HANDLE handle() const { return info_.hProcess; }
  bool Running() const;
  // Waits up to `timeoutMs` for the process to end; true when it has ended.
  bool WaitExit(DWORD timeoutMs) const;
  // Its exit code, or STILL_ACTIVE.
  DWORD ExitCode() const;
  // Ends it at once and waits for it (up to 10 s); true when it has ended.
  bool Terminate();

 private:
  bool Launch(const std::wstring& exe, std::wstring commandLine, const std::wstring& folder, HANDLE output,
              const std::wstring& what);

  PROCESS_INFORMATION info_{};
  std::wstring outputPath_;
};

// A run of the exe with a command line, to its end: its exit code and what it wrote, without the final line break.
struct Outcome {
  DWORD code = STILL_ACTIVE;
  std::wstring output;
};
// Starts the folder's exe with `arguments` (its output going to "output-<number>.txt" in the folder), waits for
// it to end, checks that it did and prints what it wrote.
Outcome RunToEnd(const AppFolder& folder, const std::wstring& arguments, int number);

// Milliseconds since midnight by the wall clock.
int64_t WallClockMs();

// A time of day for a command, "HH:MM:SS", at least `aheadMs` ahead and far enough ahead again for a start of the
// command's own process however slowly this machine starts one (timed with a "/status" run, output number
// `number`). Its second since midnight goes to `second`.
std::wstring TimeOfDayAhead(const AppFolder& folder, int64_t aheadMs, int number, int64_t& second);

// Waits for the process's visible main window "Tovrek2010" and checks it showed. When the program shows
// "重复启动" instead, it says that another Tovrek2010 runs in this Wine prefix.
HWND WaitForMainWindow(const Process& program);
// Waits until the process has made its main window, hidden or not (a start with /hide), and checks it did: a
// command from another process then finds it.
bool AwaitMainWindowMade(const Process& program);

// The main window's controls that the drivers use.
struct MainControls {
  HWND main = nullptr;
  HWND taskPanel = nullptr;
  HWND clockPanel = nullptr;
  HWND hide = nullptr;      // "隐藏程序"
  HWND toggle = nullptr;    // "添加任务" / "取消任务"
  HWND timeSync = nullptr;  // "网络校时"
  HWND settings = nullptr;  // "软件设置"
  HWND lock = nullptr;      // "屏幕锁定"
  HWND delayOption = nullptr;
  HWND minutesBox = nullptr;
  HWND actionList = nullptr;
  HWND arm = nullptr;  // "执行"
  HWND timeLeft = nullptr;
};

// Waits for the program's main window (WaitForMainWindow), then finds its controls by id and checks all
// were found.
bool AwaitMainControls(const Process& program, MainControls& controls);

// "添加任务" opens the task panel (made on first use); then finds its controls by id and checks all were found.
bool OpenTaskPanel(MainControls& controls);

// Sets up a reminder after a delay as a user would, checking each step: "添加任务" opens the task panel,
// "延时时间", `minutes` typed over the selected default, "消息提醒" chosen from the action list, `message`
// typed into the prompt that opens and "确定". The task is then ready for "执行".
bool SetUpDelayReminder(DWORD pid, MainControls& controls, int minutes, const std::wstring& message);

// Clicks the command `button` (a real click) and waits for the program's window of this class and caption;
// checks that it showed.
HWND OpenWithClick(DWORD pid, HWND button, const wchar_t* className, const wchar_t* caption);

// Presses "执行" and checks that the task panel goes and the countdown line shows. `pressedAt` is the
// performance counter just before the press was posted.
bool PressArm(const MainControls& controls, LONGLONG& pressedAt);

}  // namespace tovrek::e2e
