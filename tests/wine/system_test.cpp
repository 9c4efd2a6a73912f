// The production system seams that act: power requests and launching.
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
#include "wine/scratch_files.h"

namespace tovrek {
namespace {

using testing::Exists;
using testing::FolderOf;
using testing::ReadWholeFile;
using testing::SamePath;
using testing::ScratchFolder;
using testing::WriteWholeFile;

// ---------------------------------------------------------------------------------------------------------
// The launch probe. The launcher tests copy this test program into a folder that holds a marker file and
// start the copy; started there, it only writes down how it was started and ends before any test runs.

constexpr wchar_t kProbeMarker[] = L"launch-probe.marker";
constexpr wchar_t kProbeRecord[] = L"launch-record.txt";

std::wstring OwnPath() {
  // Room for the longest extended-length path, so the name is not cut off. The returned length
  // leaves out the terminator.
  std::vector<wchar_t> buffer(32768);
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::wstring(buffer.data(), length);
}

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

// All fields stay text as read from the file; processId is converted only when AwaitRecord opens
// the process.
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

// Copies this program to `exe` with a marker beside it, so that it starts as a probe.
void PlaceProbe(const std::wstring& exe) {
  ::CreateDirectoryW(FolderOf(exe).c_str(), nullptr);
  // ASSERT_TRUE leaves only this helper, not the calling test. The folder call above makes one
  // level, so the parent must exist already; a folder that is already there is fine.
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
  // Uses EXPECT because the function returns a value, which ASSERT does not allow. After a timeout
  // the read gives "(missing)", and the caller's comparisons fail as well.
  const std::wstring path = FolderOf(exe) + kProbeRecord;
  EXPECT_TRUE(AwaitFile(path, 30000)) << "the probe did not start";
  const ProbeRecord record = ParseRecord(ReadWholeFile(path));
  if (!record.processId.empty()) {
    // Opening can fail because the probe has already ended, in which case there is nothing to wait
    // for.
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
  // Program and decoy lie in different folders, each with its own marker and record, so the place
  // of the record tells which one ran.
  PlaceProbe(decoy);

  system::WinLauncher launcher;
  ASSERT_TRUE(launcher.RunProgram(program));
  const ProbeRecord record = AwaitRecord(program);
  EXPECT_TRUE(SamePath(program, record.module)) << record.module;
  // The whole command line must be the quoted path, with no arguments after it.
  EXPECT_EQ(L"\"" + program + L"\"", record.commandLine);
  EXPECT_EQ(std::to_wstring(STARTF_USESHOWWINDOW), record.usesShowWindow);
  EXPECT_EQ(std::to_wstring(SW_SHOWMINIMIZED), record.show);
  EXPECT_FALSE(Exists(scratch.path() + kProbeRecord)) << "the decoy ran";
}

TEST(WinLauncher, RefusesAnEmptyOrMissingProgram) {
  ScratchFolder scratch(L"tovrek_missing");
  system::WinLauncher launcher;
  // Three kinds of failure: no path at all, a missing file in an existing folder, and a missing
  // folder.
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
  // A program serves as the target, so the probe itself can report how the shell started it.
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
  // The flags are passed through unchanged: {12, true} must return false and still record
  // "privilege" followed by "exit:12".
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
  // The second request repeats both steps, so the privilege step may not be skipped on the
  // strength of an earlier call.
  const std::vector<std::string> expected = {"privilege", "exit:6", "privilege", "exit:6"};
  EXPECT_EQ(expected, power.calls);
}

// A privilege's LUID belongs to the running system, so it is looked up by name rather than written
// as a constant.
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
  // One entry with attributes 0 disables the privilege but leaves it in the token, so it can be
  // enabled again.
  TOKEN_PRIVILEGES off{1, {{ShutdownLuid(), 0}}};
  // This call can succeed without having changed the privilege, so the test reads the state back
  // afterwards.
  ASSERT_TRUE(::AdjustTokenPrivileges(token.get(), FALSE, &off, 0, nullptr, nullptr));
}

bool ShutdownPrivilegeEnabled() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
  win::UniqueHandleKernel token(raw);
  const LUID shutdown = ShutdownLuid();
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
  // The call above has no buffer and only reports the size needed; the second call fills the list.
  std::vector<unsigned char> buffer(size);
  if (!::GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) return false;
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[i];
    if (entry.Luid.LowPart == shutdown.LowPart && entry.Luid.HighPart == shutdown.HighPart)
      return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
  }
  // A token that does not hold the privilege counts as not enabled.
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

}  // namespace
}  // namespace tovrek
