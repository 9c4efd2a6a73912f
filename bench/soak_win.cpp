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

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "app/about_window_win.h"
#include "app/control_ids.h"
#include "e2e_driver_win.h"
#include "lock/lock_window_win.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "settings/settings_window_win.h"
#include "timesync/time_window_win.h"
#include "tray/tray_icon.h"

namespace {

using namespace tovrek::e2e;
namespace ids = tovrek::app::ids;

// Above the level after the first round: a few objects that the program makes on a later use (a window's
// picture cached when it is first painted while open) and some heap.
constexpr long kGdiTolerance = 5;
constexpr long kObjectTolerance = 2;
constexpr long long kMemoryToleranceKiB = 1024;
// From the 50th round on, when everything has been used a few times, nothing may grow beyond this.
constexpr long kGrowthTolerance = 1;
constexpr int kPowerOffAction = 0;  // "关闭计算机" in the action list
constexpr int kReminderAction = 5;  // "消息提醒"
constexpr wchar_t kPromptCaption[] = L"请输入您要提醒的消息";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kMenuClass[] = L"#32768";
constexpr wchar_t kPassword[] = L"soak 密码";

// ---------------------------------------------------------------------------------------------------------
// What the program holds

struct Figures {
  long gdi = -1;
  std::wstring gdiByType;  // under Wine: how many of each kind
  long user = -1;
  long kernel = -1;
  long long privateKiB = -1;
  long long rssAnonKiB = -1;  // Wine only
};

class Census {
 public:
  // Loads gui_census.dll into `process` when the system's own counts are not there (Wine).
  bool Attach(HANDLE process, const std::wstring& dll) {
    process_ = process;
    if (::GetGuiResources(process, GR_GDIOBJECTS) != 0) return true;
    const HMODULE local = ::LoadLibraryW(dll.c_str());
    if (!Check(local != nullptr, L"census library loads here: " + dll)) return false;
    const auto offsetOf = [&](const char* name) {
      return reinterpret_cast<ULONG_PTR>(::GetProcAddress(local, name)) - reinterpret_cast<ULONG_PTR>(local);
    };
    gdiOffset_ = offsetOf("CountGdiObjects");
    userOffset_ = offsetOf("CountUserObjects");
    kernelOffset_ = offsetOf("CountKernelHandles");

    const SIZE_T bytes = (dll.size() + 1) * sizeof(wchar_t);
    void* remotePath = ::VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remotePath || !::WriteProcessMemory(process, remotePath, dll.c_str(), bytes, nullptr)) return false;
    const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    RunRemote(reinterpret_cast<ULONG_PTR>(loadLibrary), remotePath);
    ::VirtualFreeEx(process, remotePath, 0, MEM_RELEASE);

    HMODULE modules[512];
    DWORD needed = 0;
    if (!::EnumProcessModules(process, modules, sizeof modules, &needed)) return false;
    for (DWORD i = 0; i < needed / sizeof(HMODULE); ++i) {
      wchar_t name[MAX_PATH] = {};
      ::GetModuleBaseNameW(process, modules[i], name, MAX_PATH);
      if (::lstrcmpiW(name, L"gui_census.dll") == 0) remoteBase_ = reinterpret_cast<ULONG_PTR>(modules[i]);
    }
    return Check(remoteBase_ != 0, L"census library loaded into the program");
  }

  Figures Take() const {
    Figures figures;
    if (remoteBase_) {
      figures.gdi = static_cast<long>(RunRemote(remoteBase_ + gdiOffset_));
      const struct {
        DWORD type;
        const wchar_t* name;
      } kinds[] = {{OBJ_DC, L"DC"},   {OBJ_MEMDC, L"memory DC"}, {OBJ_BITMAP, L"bitmap"}, {OBJ_BRUSH, L"brush"},
                   {OBJ_PEN, L"pen"}, {OBJ_FONT, L"font"},       {OBJ_REGION, L"region"}, {OBJ_PAL, L"palette"}};
      for (const auto& kind : kinds) {
        const DWORD count = RunRemote(remoteBase_ + gdiOffset_, reinterpret_cast<void*>(ULONG_PTR{kind.type}));
        figures.gdiByType +=
            std::wstring(figures.gdiByType.empty() ? L"" : L", ") + kind.name + L" " + std::to_wstring(count);
      }
      figures.user = static_cast<long>(RunRemote(remoteBase_ + userOffset_));
      figures.kernel = static_cast<long>(RunRemote(remoteBase_ + kernelOffset_));
    } else {
      figures.gdi = static_cast<long>(::GetGuiResources(process_, GR_GDIOBJECTS));
      figures.user = static_cast<long>(::GetGuiResources(process_, GR_USEROBJECTS));
      DWORD handles = 0;
      ::GetProcessHandleCount(process_, &handles);
      figures.kernel = static_cast<long>(handles);
    }
    figures.privateKiB = CommittedPrivateKiB();
    return figures;
  }

 private:
  DWORD RunRemote(ULONG_PTR start, void* argument = nullptr) const {
    const HANDLE thread = ::CreateRemoteThread(process_, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(start),
                                               argument, 0, nullptr);
    if (!thread) return static_cast<DWORD>(-1);
    ::WaitForSingleObject(thread, 60000);
    DWORD result = static_cast<DWORD>(-1);
    ::GetExitCodeThread(thread, &result);
    ::CloseHandle(thread);
    return result;
  }

  long long CommittedPrivateKiB() const {
    unsigned long long bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; ::VirtualQueryEx(process_, at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
      if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
      if (region.RegionSize == 0) break;
    }
    return static_cast<long long>(bytes / 1024);
  }

  HANDLE process_ = nullptr;
  ULONG_PTR remoteBase_ = 0;
  ULONG_PTR gdiOffset_ = 0;
  ULONG_PTR userOffset_ = 0;
  ULONG_PTR kernelOffset_ = 0;
};

// Under Wine the program is a Linux process too: its resident anonymous memory, read from /proc through
// drive Z:. The process is the one whose command line names the program's own folder.
class LinuxProcess {
 public:
  void Find(const std::wstring& folderName) {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = ::FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring name = entry.cFileName;
      if (name.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
      const std::string commandLine = ReadText(L"Z:\\proc\\" + name + L"\\cmdline");
      if (Contains(commandLine, folderName) && Contains(commandLine, L"Tovrek2010.exe"))
        status_ = L"Z:\\proc\\" + name + L"\\status";
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
  }

  long long RssAnonKiB() const {
    if (status_.empty()) return -1;
    const std::string status = ReadText(status_);
    const size_t at = status.find("RssAnon:");
    return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + 8);
  }

 private:
  static std::string ReadText(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text(8192, '\0');
    DWORD read = 0;
    ::ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    ::CloseHandle(file);
    text.resize(read);
    return text;
  }
  static bool Contains(const std::string& utf8, const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    return utf8.find(bytes) != std::string::npos;
  }

  std::wstring status_;
};

// ---------------------------------------------------------------------------------------------------------
// Driving the program

struct ChildSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<ChildSearch*>(data);
  if (::GetDlgCtrlID(window) != search.id) return TRUE;
  search.found = window;
  return FALSE;
}

// A control by its id anywhere inside `window` (panels included).
HWND Descendant(HWND window, int id) {
  ChildSearch search{id, nullptr};
  ::EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class Driver {
 public:
  Driver(const Process& program, MainControls& controls) : program_(program), c_(controls) {}

  // Each step checks what it expects; a step that fails stops the round.
  bool Round() {
    return TaskPanel() && PromptAndReminder() && WarningCancels() && ArmAndCancel() && LockAndUnlock() &&
           OpenAndClose(ids::kTimeSync, tovrek::timesync::TimeWindow::kClassName,
                        tovrek::timesync::TimeWindow::kCloseButton, L"time window") &&
           Settings() &&
           OpenAndClose(ids::kAbout, tovrek::app::AboutWindow::kClassName, tovrek::app::AboutWindow::kCloseButton,
                        L"about window") &&
           TrayMenu();
  }

  // A reminder task `minutes` ahead, armed and left running.
  bool ArmReminder(const std::wstring& minutes) { return SetUpTask(minutes, kReminderAction) && Arm(); }
  bool CancelRunningTask() {
    Click(c_.toggle);
    return Expect([&] { return TextOf(c_.toggle) == L"添加任务" && !::IsWindowVisible(c_.timeLeft); },
                  L"\"取消任务\" cancels the running task");
  }

 private:
  void Click(HWND button) const { ::PostMessageW(button, BM_CLICK, 0, 0); }
  void Command(int id) const { Click(::GetDlgItem(c_.main, id)); }

  bool Expect(const std::function<bool()>& done, const std::wstring& what) const {
    if (WaitFor(kStepTimeoutMs, done, 20)) return true;
    return Check(false, what);
  }

  HWND AwaitWindow(const wchar_t* className, const wchar_t* caption, const std::wstring& what) const {
    HWND window = nullptr;
    Expect([&] { return (window = FindTopLevel(program_.pid(), className, caption)) != nullptr; }, what + L" opens");
    return window;
  }

  bool Gone(HWND window, const std::wstring& what) const {
    return Expect([&] { return !::IsWindow(window) || !::IsWindowVisible(window); }, what + L" closes");
  }

  bool TaskPanel() {
    if (!c_.taskPanel) {
      // The panel and its controls are made when it first opens.
      if (!OpenTaskPanel(c_)) return false;
    } else {
      Click(c_.toggle);
    }
    if (!Expect([&] { return ::IsWindowVisible(c_.taskPanel) && TextOf(c_.toggle) == L"取消任务"; },
                L"\"添加任务\" opens the task panel"))
      return false;
    Click(c_.toggle);
    return Expect([&] { return !::IsWindowVisible(c_.taskPanel) && TextOf(c_.toggle) == L"添加任务"; },
                  L"\"取消任务\" closes the task panel");
  }

  // The task panel with a delay of `minutes` (typed text, as pasted) and action `action`; the reminder's
  // prompt is answered.
  bool SetUpTask(const std::wstring& minutes, int action) {
    Click(c_.toggle);
    if (!Expect([&] { return ::IsWindowVisible(c_.taskPanel); }, L"the task panel opens")) return false;
    Click(c_.delayOption);
    if (!Expect([&] { return ::IsWindowEnabled(c_.minutesBox) != 0; }, L"\"延时时间\" enables the minutes box"))
      return false;
    Send(c_.minutesBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(minutes.c_str()));
    // The action taken from the opened list with Enter, as a user picks it.
    tovrek::e2e::Click(c_.actionList);
    if (!Expect([&] { return Send(c_.actionList, CB_GETDROPPEDSTATE, 0, 0) != 0; }, L"the action list opens"))
      return false;
    Send(c_.actionList, CB_SETCURSEL, static_cast<WPARAM>(action), 0);
    PressKeys({VK_RETURN});
    if (!Expect([&] { return Send(c_.actionList, CB_GETDROPPEDSTATE, 0, 0) == 0; }, L"Enter takes the action"))
      return false;
    if (action != kReminderAction) return true;
    const HWND prompt = AwaitWindow(tovrek::scheduler::InputPrompt::kClassName, kPromptCaption, L"the prompt");
    if (!prompt) return false;
    Send(::GetDlgItem(prompt, tovrek::scheduler::InputPrompt::kAnswerBox), WM_SETTEXT, 0,
         reinterpret_cast<LPARAM>(L"soak 提醒"));
    Click(::GetDlgItem(prompt, tovrek::scheduler::InputPrompt::kOkButton));
    return Gone(prompt, L"the prompt") &&
           Expect([&] { return ::IsWindowEnabled(c_.main) != 0; }, L"the main window takes input again");
  }

  bool Arm() {
    Click(c_.arm);
    return Expect([&] { return !::IsWindowVisible(c_.taskPanel) && ::IsWindowVisible(c_.timeLeft); },
                  L"\"执行\" arms the task");
  }

  bool PromptAndReminder() {
    if (!ArmReminder(L"0.02")) return false;  // one second
    const HWND reminder = AwaitWindow(tovrek::scheduler::ReminderWindow::kClassName,
                                      tovrek::scheduler::ReminderWindow::kCaption, L"the reminder window");
    if (!reminder) return false;
    Click(::GetDlgItem(reminder, tovrek::scheduler::ReminderWindow::kCloseButton));
    return Gone(reminder, L"the reminder window") &&
           Expect([&] { return TextOf(c_.toggle) == L"添加任务"; }, L"the reminder's task is over");
  }

  bool WarningCancels() {
    if (!SetUpTask(L"0.52", kPowerOffAction) || !Arm()) return false;  // 31 seconds: the warning at once
    const HWND warning = AwaitWindow(tovrek::scheduler::WarningWindow::kClassName,
                                     tovrek::scheduler::WarningWindow::kCaption, L"the warning window");
    if (!warning) {
      CancelRunningTask();
      return false;
    }
    Click(::GetDlgItem(warning, tovrek::scheduler::WarningWindow::kCancelTaskButton));  // "取消任务"
    return Gone(warning, L"the warning window") &&
           Expect([&] { return TextOf(c_.toggle) == L"添加任务" && !::IsWindowVisible(c_.timeLeft); },
                  L"the warning's \"取消任务\" cancels the power action");
  }

  bool ArmAndCancel() { return SetUpTask(L"30", kPowerOffAction) && Arm() && CancelRunningTask(); }

  bool LockAndUnlock() {
    using tovrek::lock::LockWindow;
    Command(ids::kLock);
    const HWND lock = AwaitWindow(LockWindow::kClassName, nullptr, L"the lock window");
    if (!lock) return false;
    const HWND password = Descendant(lock, LockWindow::kPasswordBox);
    const HWND lockButton = Descendant(lock, LockWindow::kLockButton);
    Send(password, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kPassword));
    Click(lockButton);
    if (!Expect([&] { return TextOf(lockButton) == LockWindow::kUnlockCaption && !::IsWindowVisible(c_.main); },
                L"\"锁屏\" locks"))
      return false;
    Send(password, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kPassword));
    Click(lockButton);
    return Gone(lock, L"the lock window, unlocked,") &&
           Expect([&] { return ::IsWindowVisible(c_.main) != 0; }, L"the main window shows again after unlocking");
  }

  bool OpenAndClose(int command, const wchar_t* className, int closeButton, const std::wstring& what) {
    Command(command);
    const HWND window = AwaitWindow(className, nullptr, what);
    if (!window) return false;
    Click(::GetDlgItem(window, closeButton));
    return Gone(window, what);
  }

  bool Settings() {
    using tovrek::settings::SettingsWindow;
    Command(ids::kSettings);
    const HWND settings = AwaitWindow(SettingsWindow::kClassName, SettingsWindow::kCaption, L"the settings window");
    if (!settings) return false;
    Click(::GetDlgItem(settings, SettingsWindow::kSaveButton));  // "保存设置"; it may say what it did to the Run key
    HWND notice = nullptr;
    Expect(
        [&] {
          if ((notice = FindTopLevel(program_.pid(), kDialogClass, L"提示"))) return true;
          return !::IsWindow(settings);
        },
        L"\"保存设置\" closes the settings window or tells about the Run key");
    if (notice) ::PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return Gone(settings, L"the settings window");
  }

  bool TrayMenu() {
    ::PostMessageW(c_.main, tovrek::tray::kTrayCallbackMessage, 0, WM_RBUTTONUP);
    HWND menu = nullptr;
    if (!Expect([&] { return (menu = FindTopLevel(program_.pid(), kMenuClass, nullptr)) != nullptr; },
                L"the tray menu opens"))
      return false;
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    return Expect([&] { return FindTopLevel(program_.pid(), kMenuClass, nullptr) == nullptr; },
                  L"Escape closes the tray menu");
  }

  const Process& program_;
  MainControls& c_;
};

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
