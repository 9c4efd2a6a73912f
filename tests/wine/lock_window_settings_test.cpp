// The lock window's transparency and task manager hold, and the keyboard filter on its own.
#include "wine/lock_window_fixture.h"

namespace tovrek {
namespace {

using namespace lock_tests;

// ---------------------------------------------------------------------------------------------------------
// Transparency and the task manager

TEST_F(LockWindowTest, TheStoredTransparencyIsReadAtLoad) {
  struct Row {
    const wchar_t* stored;
    BYTE alpha;
  };
  const Row rows[] = {{L"0", 255}, {L"3", 179}, {L"7", 77}, {L"9", 255}, {L"abc", 255}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    WriteSetting(config::kLockTransparency, row.stored);
    window_->Open();
    BYTE alpha = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(window_->hwnd(), nullptr, &alpha, nullptr));
    EXPECT_EQ(row.alpha, alpha);
    window_->Unload();
  }
}

TEST_F(LockWindowTest, ThePreviewLoadsTheWindowHiddenAndIdle) {
  WriteSetting(config::kLockTransparency, L"7");
  window_->ApplyTransparency(lock::TransparencyAmountFor(3));
  ASSERT_TRUE(window_->IsLoaded());
  const HWND window = window_->hwnd();
  EXPECT_FALSE(::IsWindowVisible(window));
  BYTE alpha = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(179, alpha);
  // Hidden: no topmost tick and no task manager held.
  EXPECT_FALSE(TimerRunning(window, LockWindow::kTopmostTimer, 50));
  EXPECT_FALSE(window_->HoldsTaskManager());
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));

  // Amounts past the highest level are limited to it.
  window_->ApplyTransparency(255);
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(77, alpha);
  window_->ApplyTransparency(lock::TransparencyAmountFor(3));

  // Opening the loaded window keeps the previewed alpha (no second load) and starts holding.
  window_->Open();
  EXPECT_EQ(window, window_->hwnd());
  EXPECT_TRUE(::IsWindowVisible(window));
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(179, alpha);
  EXPECT_TRUE(TimerRunning(window, LockWindow::kTopmostTimer, 50));
  EXPECT_TRUE(OpenForReadingRefused(taskManager_));
  window_->Unload();
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));
  EXPECT_EQ(0, shows_);
}

TEST_F(LockWindowTest, TheTaskManagerIsHeldOnlyWhileShownAndNeverCreated) {
  window_->Load();
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));
  window_->Open();
  EXPECT_TRUE(window_->HoldsTaskManager());
  EXPECT_TRUE(OpenForReadingRefused(taskManager_));
  // Running it needs reading too.
  win::UniqueFile run(::CreateFileW(taskManager_.c_str(), GENERIC_READ | GENERIC_EXECUTE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(run);
  window_->Unload();
  EXPECT_FALSE(OpenForReadingRefused(taskManager_));

  // A missing file is not created, and the window still opens and locks.
  services_->taskManagerPath = (folder_ / L"missing" / L"taskmgr.exe").native();
  OpenAndFocus();
  EXPECT_FALSE(window_->HoldsTaskManager());
  EXPECT_FALSE(std::filesystem::exists(services_->taskManagerPath));
  LockWith(L"pw");
  window_->Unload();

  // A file someone else holds already: the open is refused, the window opens all the same.
  services_->taskManagerPath = taskManager_.native();
  win::UniqueFile other(
      ::CreateFileW(taskManager_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(other);
  window_->Open();
  EXPECT_TRUE(::IsWindowVisible(window_->hwnd()));
  EXPECT_FALSE(window_->HoldsTaskManager());
}

// The machine a program file is built for (IMAGE_FILE_MACHINE_*), read from its header; 0 when unreadable.
WORD MachineOf(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  uint32_t header = 0;
  uint16_t machine = 0;
  file.seekg(0x3c);
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  file.seekg(header + 4);
  file.read(reinterpret_cast<char*>(&machine), sizeof machine);
  return file ? machine : 0;
}

// The system's own task manager, also from the 32-bit exe on 64-bit Windows, whose "System32" is the 32-bit
// system folder: the hold must keep the program that Ctrl+Shift+Esc starts, which is the system's own kind.
TEST(LockTaskManagerPath, NamesTheSystemsTaskManager) {
  const std::wstring path = lock::DefaultTaskManagerPath();
  ASSERT_FALSE(path.empty());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str())) << std::filesystem::path(path).string();
  EXPECT_NE(std::wstring::npos, path.find(L"\\taskmgr.exe"));
  BOOL wow64 = FALSE;
  ::IsWow64Process(::GetCurrentProcess(), &wow64);
  const bool system64 = sizeof(void*) == 8 || wow64;
  EXPECT_EQ(system64 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386, MachineOf(path))
      << std::filesystem::path(path).string();
}

// ---------------------------------------------------------------------------------------------------------
// The filter on its own

TEST(KeyboardFilter, InstallsOnceAndReleases) {
  int installs = 0;
  lock::KeyboardFilter filter;
  EXPECT_FALSE(filter.Installed());
  const lock::HookInstaller counting = [&installs](HOOKPROC proc) {
    ++installs;
    return lock::InstallLowLevelKeyboardHook(proc);
  };
  EXPECT_TRUE(filter.Install(counting));
  EXPECT_TRUE(filter.Install(counting));
  EXPECT_EQ(1, installs);
  filter.Release();
  EXPECT_FALSE(filter.Installed());
  EXPECT_FALSE(filter.Install([](HOOKPROC) -> HHOOK { return nullptr; }));
}

TEST(KeyboardFilter, ThePassedResultIsWhatTheNextHookGave) {
  // Outside a hook chain the next hook gives 0; a dropped event gives 1.
  KBDLLHOOKSTRUCT record{};
  record.vkCode = VK_DELETE;
  EXPECT_EQ(1, lock::KeyboardFilterProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)));
  EXPECT_EQ(::CallNextHookEx(nullptr, 1, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)),
            lock::KeyboardFilterProc(1, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)));
  record.vkCode = 'A';
  EXPECT_EQ(::CallNextHookEx(nullptr, HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)),
            lock::KeyboardFilterProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record)));
}

}  // namespace
}  // namespace tovrek
