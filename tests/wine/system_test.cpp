// The production system seams: power requests, launching, message boxes and the file dialog, the clock.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <commdlg.h>

#include "system/clock_win.h"
#include "system/dialogs_win.h"
#include "system/launcher_win.h"
#include "system/power_win.h"
#include "system/privilege_win.h"
#include "win/controls.h"
#include "win/unique_handle.h"
#include "wine/fakes.h"
#include "wine/modal_script.h"

namespace tovrek {
namespace {

// ---------------------------------------------------------------------------------------------------------
// The launch probe. The launcher tests copy this test program into a folder that holds a marker file and
// start the copy; started there, it only writes down how it was started and ends before any test runs.

constexpr wchar_t kProbeMarker[] = L"launch-probe.marker";
constexpr wchar_t kProbeRecord[] = L"launch-record.txt";

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

std::wstring OwnPath() {
  std::vector<wchar_t> buffer(32768);
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::wstring(buffer.data(), length);
}

bool WriteWholeFile(const std::wstring& path, const std::wstring& text) {
  win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  return ::WriteFile(file.get(), text.data(), bytes, &written, nullptr) && written == bytes;
}

std::wstring ReadWholeFile(const std::wstring& path) {
  win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  // The file may still be held by the rename that brought it here: that ends at once.
  for (int waited = 0; !file && ::GetLastError() == ERROR_SHARING_VIOLATION && waited < 5000; waited += 10) {
    ::Sleep(10);
    file.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  }
  if (!file) return L"(missing)";
  std::wstring text(::GetFileSize(file.get(), nullptr) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  ::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
  return text;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs before main: a probe writes "module path \n command line \n start-up flags \n show value \n process id"
// and ends.
const bool kStartedAsProbe = [] {
  const std::wstring folder = FolderOf(OwnPath());
  if (!Exists(folder + kProbeMarker)) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  const std::wstring record = OwnPath() + L"\n" + ::GetCommandLineW() + L"\n" +
                              std::to_wstring(startup.dwFlags & STARTF_USESHOWWINDOW) + L"\n" +
                              std::to_wstring(startup.wShowWindow) + L"\n" + std::to_wstring(::GetCurrentProcessId());
  // Written under another name and renamed, so the test never reads half a record.
  const std::wstring partial = folder + L"partial.txt";
  if (WriteWholeFile(partial, record)) ::MoveFileW(partial.c_str(), (folder + kProbeRecord).c_str());
  ::ExitProcess(0);
  return true;
}();

struct ProbeRecord {
  std::wstring module, commandLine, usesShowWindow, show, processId;
};

ProbeRecord ParseRecord(const std::wstring& text) {
  ProbeRecord record;
  std::wstring* fields[] = {&record.module, &record.commandLine, &record.usesShowWindow, &record.show,
                            &record.processId};
  size_t start = 0;
  for (std::wstring* field : fields) {
    const size_t end = text.find(L'\n', start);
    *field = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return record;
}

bool SamePath(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// A scratch folder in the temporary folder, removed with everything in it (the probes must have ended).
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1]{};
    ::GetTempPathW(MAX_PATH + 1, temp);
    path_ = std::wstring(temp) + name + L"_" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    // Wine hands process ids out again soon: a folder left by an interrupted run must not count.
    RemoveTree(path_);
    ::CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() { RemoveTree(path_); }
  const std::wstring& path() const { return path_; }

 private:
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring full = folder + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(full + L"\\");
        } else {
          ::DeleteFileW(full.c_str());
        }
      } while (::FindNextFileW(search, &found));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
  }
  std::wstring path_;
};

// Copies this program to `exe` with a marker beside it, so that it starts as a probe.
void PlaceProbe(const std::wstring& exe) {
  ::CreateDirectoryW(FolderOf(exe).c_str(), nullptr);
  ASSERT_TRUE(::CopyFileW(OwnPath().c_str(), exe.c_str(), FALSE)) << ::GetLastError();
  ASSERT_TRUE(WriteWholeFile(FolderOf(exe) + kProbeMarker, L"probe"));
}

// Waits (on the folder's change notifications, at most `timeoutMs`) until `path` exists.
bool AwaitFile(const std::wstring& path, DWORD timeoutMs) {
  const HANDLE change = ::FindFirstChangeNotificationW(FolderOf(path).c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  if (change == INVALID_HANDLE_VALUE) return Exists(path);
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  bool found = Exists(path);
  while (!found) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) break;
    ::WaitForSingleObject(change, static_cast<DWORD>(end - now));
    ::FindNextChangeNotification(change);
    found = Exists(path);
  }
  ::FindCloseChangeNotification(change);
  return found;
}

// Waits for the probe at `exe` to write its record and to end (so that its files can go).
ProbeRecord AwaitRecord(const std::wstring& exe) {
  const std::wstring path = FolderOf(exe) + kProbeRecord;
  EXPECT_TRUE(AwaitFile(path, 30000)) << "the probe did not start";
  const ProbeRecord record = ParseRecord(ReadWholeFile(path));
  if (!record.processId.empty()) {
    win::UniqueHandleKernel process(::OpenProcess(SYNCHRONIZE, FALSE, std::stoul(record.processId)));
    if (process) {
      EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.get(), 30000));
    }
  }
  return record;
}

// ---------------------------------------------------------------------------------------------------------
// Launcher

TEST(WinLauncher, RunsExactlyTheProgramWhosePathHasBlanksMinimized) {
  ASSERT_FALSE(kStartedAsProbe);
  ScratchFolder scratch(L"tovrek_launch");
  // A decoy where the system would look first if the path were handed over unquoted and without the
  // application name: "<scratch>\tovrek.exe" for "<scratch>\tovrek test\x y.exe".
  const std::wstring program = scratch.path() + L"tovrek test\\x y.exe";
  const std::wstring decoy = scratch.path() + L"tovrek.exe";
  PlaceProbe(program);
  PlaceProbe(decoy);

  system::WinLauncher launcher;
  ASSERT_TRUE(launcher.RunProgram(program));
  const ProbeRecord record = AwaitRecord(program);
  EXPECT_TRUE(SamePath(program, record.module)) << record.module;
  EXPECT_EQ(L"\"" + program + L"\"", record.commandLine);
  EXPECT_EQ(std::to_wstring(STARTF_USESHOWWINDOW), record.usesShowWindow);
  EXPECT_EQ(std::to_wstring(SW_SHOWMINIMIZED), record.show);
  EXPECT_FALSE(Exists(scratch.path() + kProbeRecord)) << "the decoy ran";
}

TEST(WinLauncher, RefusesAnEmptyOrMissingProgram) {
  ScratchFolder scratch(L"tovrek_missing");
  system::WinLauncher launcher;
  const std::wstring paths[] = {L"", scratch.path() + L"不存在.exe", scratch.path() + L"no such\\x y.exe"};
  for (const std::wstring& path : paths) {
    SCOPED_TRACE(::testing::Message() << path.size());
    EXPECT_FALSE(launcher.RunProgram(path));
  }
}

TEST(WinLauncher, OpenAddressHandsTheTargetToTheShellShownNormally) {
  ASSERT_FALSE(kStartedAsProbe);
  ScratchFolder scratch(L"tovrek_open");
  const std::wstring program = scratch.path() + L"打开 测试\\probe.exe";
  PlaceProbe(program);

  system::WinLauncher launcher;
  ASSERT_TRUE(launcher.OpenAddress(program));
  const ProbeRecord record = AwaitRecord(program);
  EXPECT_TRUE(SamePath(program, record.module)) << record.module;
  EXPECT_EQ(std::to_wstring(SW_SHOWNORMAL), record.show);

  // Whatever the shell cannot open is reported as a failure, not shown.
  EXPECT_FALSE(launcher.OpenAddress(scratch.path() + L"不存在.exe"));
}

// ---------------------------------------------------------------------------------------------------------
// Power: the real ExitWindowsEx is never called here.

TEST(RequestPowerAction, EnablesThePrivilegeThenAsksEvenWhenRefused) {
  struct Row {
    unsigned flags;
    bool refuse;
  };
  const Row rows[] = {{12, false}, {6, false}, {4, false}, {12, true}, {4, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.flags << (row.refuse ? " refused" : ""));
    testing::FakePower power;
    power.refuse = row.refuse;
    EXPECT_EQ(!row.refuse, system::RequestPowerAction(power, row.flags));
    const std::vector<std::string> expected = {"privilege", "exit:" + std::to_string(row.flags)};
    EXPECT_EQ(expected, power.calls);
  }
}

TEST(RequestPowerAction, EveryRequestEnablesThePrivilegeAnew) {
  testing::FakePower power;
  power.refuse = true;
  system::RequestPowerAction(power, 6);
  power.refuse = false;
  system::RequestPowerAction(power, 6);
  const std::vector<std::string> expected = {"privilege", "exit:6", "privilege", "exit:6"};
  EXPECT_EQ(expected, power.calls);
}

LUID ShutdownLuid() {
  LUID shutdown{};
  ::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &shutdown);
  return shutdown;
}

// Switches the privilege off again, so that a test starts from a known state.
void DisableShutdownPrivilege() {
  HANDLE raw = nullptr;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &raw));
  win::UniqueHandleKernel token(raw);
  TOKEN_PRIVILEGES off{1, {{ShutdownLuid(), 0}}};
  ASSERT_TRUE(::AdjustTokenPrivileges(token.get(), FALSE, &off, 0, nullptr, nullptr));
}

bool ShutdownPrivilegeEnabled() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
  win::UniqueHandleKernel token(raw);
  const LUID shutdown = ShutdownLuid();
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (!::GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) return false;
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[i];
    if (entry.Luid.LowPart == shutdown.LowPart && entry.Luid.HighPart == shutdown.HighPart)
      return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
  }
  return false;
}

TEST(WinPower, EnablesTheShutdownPrivilegeOfItsOwnToken) {
  DisableShutdownPrivilege();
  ASSERT_FALSE(ShutdownPrivilegeEnabled());
  system::WinPower power;
  EXPECT_TRUE(power.EnableShutdownPrivilege());
  EXPECT_TRUE(ShutdownPrivilegeEnabled());
  EXPECT_TRUE(power.EnableShutdownPrivilege());  // again: still fine
  EXPECT_TRUE(ShutdownPrivilegeEnabled());
}

TEST(ProcessPrivilege, RestorePutsBackOnlyWhatEnablingChanged) {
  DisableShutdownPrivilege();
  system::ProcessPrivilege privilege(SE_SHUTDOWN_NAME);
  EXPECT_TRUE(privilege.Enabled());
  EXPECT_TRUE(ShutdownPrivilegeEnabled());
  privilege.Restore();
  EXPECT_FALSE(ShutdownPrivilegeEnabled());

  // On already when the second one comes: the second has nothing to put back, the first does.
  system::ProcessPrivilege first(SE_SHUTDOWN_NAME);
  system::ProcessPrivilege second(SE_SHUTDOWN_NAME);
  EXPECT_TRUE(second.Enabled());
  second.Restore();
  EXPECT_TRUE(ShutdownPrivilegeEnabled());
  first.Restore();
  EXPECT_FALSE(ShutdownPrivilegeEnabled());
}

// ---------------------------------------------------------------------------------------------------------
// Dialogs

TEST(DialogFilter, BarsBecomeNulsAndTheListEndsInTwo) {
  struct Row {
    std::wstring filter, expected;
  };
  const Row rows[] = {
      {L"可执行程序(*.exe)|*.exe", std::wstring(L"可执行程序(*.exe)\0*.exe\0\0", 20)},
      {L"图片|*.jpg;*.bmp|全部|*.*", std::wstring(L"图片\0*.jpg;*.bmp\0全部\0*.*\0\0", 23)},
      {L"", std::wstring(2, L'\0')},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].expected, system::DialogFilter(rows[i].filter));
  }
}

TEST(WinDialogs, ShowMessageShowsTheTextAndReturnsTheButton) {
  const int answers[] = {IDYES, IDNO};
  for (int answer : answers) {
    SCOPED_TRACE(answer);
    std::wstring shown, title;
    testing::WindowOpenDriver driver([&](HWND box) {
      shown = win::WindowText(::GetDlgItem(box, 0xFFFF));
      title = win::WindowText(box);
      ::PostMessageW(box, WM_COMMAND, answer, 0);
    });
    system::WinDialogs dialogs;
    EXPECT_EQ(answer, dialogs.ShowMessage(nullptr, L"确定要退出吗？", L"提示", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(1, driver.opened);
    EXPECT_EQ(L"确定要退出吗？", shown);
    EXPECT_EQ(L"提示", title);
  }
}

TEST(WinDialogs, PickFileStartsFromTheGivenPathAndTellsACancelFromAChoice) {
  ScratchFolder scratch(L"tovrek_pick");
  const std::wstring file = scratch.path() + L"新建 文件夹\\程序.exe";
  ::CreateDirectoryW(FolderOf(file).c_str(), nullptr);
  ASSERT_TRUE(WriteWholeFile(file, L"x"));
  constexpr int kFileNameBox = 0x47C;  // cmb13
  const std::wstring filter = L"可执行程序(*.exe)|*.exe";

  system::WinDialogs dialogs;
  {
    testing::WindowOpenDriver cancel([](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(std::nullopt, dialogs.PickFile(nullptr, filter, L""));
    EXPECT_EQ(1, cancel.opened);
  }
  {
    testing::WindowOpenDriver choose([&](HWND dialog) {
      ::SetDlgItemTextW(dialog, kFileNameBox, file.c_str());
      ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const auto picked = dialogs.PickFile(nullptr, filter, L"");
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(SamePath(file, *picked));
  }
  {
    // Given a path, the dialog opens in its folder with its name in the box.
    std::wstring offered;
    wchar_t folder[MAX_PATH]{};
    testing::WindowOpenDriver cancel([&](HWND dialog) {
      offered = win::WindowText(::GetDlgItem(dialog, kFileNameBox));
      ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(std::nullopt, dialogs.PickFile(nullptr, filter, file));
    EXPECT_NE(std::wstring::npos, offered.find(L"程序.exe")) << offered;
    EXPECT_TRUE(SamePath(FolderOf(file), std::wstring(folder) + L"\\")) << folder;
  }
}

TEST(WinDialogs, TheFocusComesBackToTheOwnersControlWhenABoxOrTheFileDialogCloses) {
  // An owner window with two buttons; the second has the focus when each dialog opens.
  win::UniqueWindow owner(::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                            nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(owner);
  HWND first = ::CreateWindowExW(0, L"BUTTON", L"a", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 25, owner.get(),
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
  HWND second = ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 50, 80, 25, owner.get(),
                                  reinterpret_cast<HMENU>(2), nullptr, nullptr);
  ASSERT_TRUE(first && second);
  ::SetForegroundWindow(owner.get());
  system::WinDialogs dialogs;
  {
    ::SetFocus(second);
    testing::WindowOpenDriver close([](HWND box) { ::PostMessageW(box, WM_COMMAND, IDOK, 0); });
    dialogs.ShowMessage(owner.get(), L"提示", L"提示", MB_OK);
    EXPECT_EQ(1, close.opened);
    EXPECT_EQ(::GetFocus(), second) << "after the message box";
  }
  {
    ::SetFocus(second);
    testing::WindowOpenDriver cancel([](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    dialogs.PickFile(owner.get(), L"图片(*.jpg)|*.jpg", L"");
    EXPECT_EQ(1, cancel.opened);
    EXPECT_EQ(::GetFocus(), second) << "after the file dialog";
  }
}

// ---------------------------------------------------------------------------------------------------------
// Clock

TEST(WinClock, ReadsTheSystemClockAndTickCounts) {
  system::WinClock clock;
  const auto asNumber = [](const SYSTEMTIME& t) {
    return ((((t.wYear * 13LL + t.wMonth) * 32 + t.wDay) * 24 + t.wHour) * 60 + t.wMinute) * 60 + t.wSecond;
  };
  SYSTEMTIME before{}, after{};
  const ULONGLONG ticksBefore = ::GetTickCount64();
  ::GetLocalTime(&before);
  const system::LocalTime now = clock.Now();
  const uint64_t monotonic = clock.MonotonicMs();
  const uint64_t awake = clock.AwakeMs();
  ::GetLocalTime(&after);
  const ULONGLONG ticksAfter = ::GetTickCount64();

  const SYSTEMTIME read = system::ToSystemTime(now);
  EXPECT_LE(asNumber(before), asNumber(read));
  EXPECT_LE(asNumber(read), asNumber(after));
  EXPECT_GE(monotonic, ticksBefore);
  EXPECT_LE(monotonic, ticksAfter);
  EXPECT_GT(awake, 0u);
  EXPECT_LE(awake, clock.AwakeMs());
}

}  // namespace
}  // namespace tovrek
