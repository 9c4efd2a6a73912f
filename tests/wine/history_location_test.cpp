// Where the task history lives: beside the settings file, so with it in the user's own folder when the exe's
// folder cannot be written.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_location_win.h"
#include "config/win_file_store.h"
#include "scheduler/history_file.h"
#include "window_checks.h"
#include "wine/file_contents.h"

namespace tovrek::testing {
namespace {

constexpr char kLine[] = "2011-01-03 10:01:00  关闭计算机 10:01:00  已执行";

TEST(HistoryLocationTest, TheHistoryIsBesideTheSettingsFile) {
  EXPECT_EQ(config::HistoryFileBeside(L"C:\\程序\\配置.ini"), L"C:\\程序\\任务记录.txt");
  EXPECT_EQ(config::HistoryFileBeside(L"C:\\Users\\u\\AppData\\Roaming\\Tovrek2010\\配置.ini"),
            L"C:\\Users\\u\\AppData\\Roaming\\Tovrek2010\\任务记录.txt");
}

TEST(HistoryLocationTest, ThePortableCopysHistoryIsWrittenBesideTheExe) {
  const std::filesystem::path folder = FreshFolder(L"tovrek-history-");
  config::WinFileStore store;
  const config::FilePath settings = config::ChooseConfigFile(folder.native(), (folder / L"AppData").native(), store);
  scheduler::HistoryFile history(config::HistoryFileBeside(settings), store);
  ASSERT_TRUE(history.Append(kLine));
  EXPECT_EQ(FileBytes((folder / L"任务记录.txt").native()), std::string("\xEF\xBB\xBF") + kLine + "\r\n");
  std::filesystem::remove_all(folder);
}

// A folder the system refuses new files in, as tests/wine/unwritable_folder.sh makes it and names it in
// TOVREK_UNWRITABLE_FOLDER ("empty" holds the exe alone).
TEST(UnwritableHistoryFolderTest, TheHistoryGoesWithTheSettingsToTheUsersFolder) {
  wchar_t locked[MAX_PATH]{};
  if (::GetEnvironmentVariableW(L"TOVREK_UNWRITABLE_FOLDER", locked, MAX_PATH) == 0)
    GTEST_SKIP() << "needs a folder that cannot be written: run by tests/wine/unwritable_folder.sh";
  const std::wstring empty = std::wstring(locked) + L"\\empty";
  const std::vector<std::wstring> namesBefore = NamesIn(empty);
  const std::filesystem::path appData = FreshFolder(L"tovrek-history-appdata-");
  config::WinFileStore store;

  // Written where the folder refuses it: not written, and nothing left there.
  scheduler::HistoryFile refused(std::wstring(empty) + L"\\任务记录.txt", store);
  EXPECT_FALSE(refused.Append(kLine));
  EXPECT_EQ(NamesIn(empty), namesBefore);

  // As the program chooses it: beside the user's settings file.
  const config::FilePath settings = config::ChooseConfigFile(empty, appData.native(), store);
  const std::wstring expected = (appData / L"Tovrek2010" / L"任务记录.txt").native();
  EXPECT_EQ(config::HistoryFileBeside(settings), expected);
  scheduler::HistoryFile history(config::HistoryFileBeside(settings), store);
  ASSERT_TRUE(history.Append(kLine));
  EXPECT_EQ(FileBytes(expected), std::string("\xEF\xBB\xBF") + kLine + "\r\n");
  EXPECT_EQ(NamesIn(empty), namesBefore);
  std::filesystem::remove_all(appData);
}

}  // namespace
}  // namespace tovrek::testing
