// The shipped settings store on real Windows files: a file that cannot be written, one that another process
// holds open, temporary files left behind, a missing folder; and where "配置.ini" lives when the exe's folder
// or the file beside it cannot be written.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/config_location_win.h"
#include "config/win_file_store.h"
#include "win/unique_handle.h"
#include "wine/file_contents.h"

namespace tovrek::config {
namespace {

using tovrek::testing::FileBytes;
using tovrek::testing::NamesIn;

// The file as the program writes it (code page 936).
const std::string kStoredFile =
    "[FormSet]\r\nPrompt=\xB8\xD0\xD0\xBB\xCA\xB9\xD3\xC3\r\nCK_2=1\r\n[ShtuTime]\r\nDtHh=7\r\n";
constexpr char kMissing[] = "(default)";

// A scratch folder in the temporary folder, removed with everything in it, read-only files included.
class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t temp[MAX_PATH + 1]{};
    ::GetTempPathW(MAX_PATH + 1, temp);
    path_ = std::wstring(temp) + L"tovrek store " + std::to_wstring(::GetCurrentProcessId());
    RemoveTree(path_);  // left from an interrupted run of a process with the same id
    ::CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() { RemoveTree(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring full = folder + L"\\" + name;
        ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(full);
        } else {
          ::DeleteFileW(full.c_str());
        }
      } while (::FindNextFileW(search, &found));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
  }

 private:
  std::wstring path_;
};

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  const win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Another process that holds a handle of ours: the handle is moved into a suspended copy of this program,
// which never runs, and closed with it.
class OtherProcessHolding {
 public:
  explicit OtherProcessHolding(HANDLE handle) {
    wchar_t self[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_list_tests";
    STARTUPINFOW startup{sizeof startup};
    if (!::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &startup, &info_)) {
      ::CloseHandle(handle);
      return;
    }
    HANDLE theirs = nullptr;
    moved_ = ::DuplicateHandle(::GetCurrentProcess(), handle, info_.hProcess, &theirs, 0, FALSE,
                               DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE) != FALSE;
  }
  ~OtherProcessHolding() { Release(); }
  OtherProcessHolding(const OtherProcessHolding&) = delete;
  OtherProcessHolding& operator=(const OtherProcessHolding&) = delete;

  bool holds() const { return moved_; }
  // Ends the other process, which closes the handle.
  void Release() {
    if (!info_.hProcess) return;
    ::TerminateProcess(info_.hProcess, 0);
    ::WaitForSingleObject(info_.hProcess, 10000);
    ::CloseHandle(info_.hThread);
    ::CloseHandle(info_.hProcess);
    info_ = {};
  }

 private:
  PROCESS_INFORMATION info_{};
  bool moved_ = false;
};

HANDLE OpenWithoutSharing(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// The store

class WinFileStoreTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  const std::wstring file_ = folder_ / kConfigFileName;
  WinFileStore store_;
  ConfigFile config_{file_, store_};
};

TEST_F(WinFileStoreTest, AWriteReplacesTheFileWholeAndLeavesNothingElse) {
  ASSERT_TRUE(WriteBytes(file_, kStoredFile));
  ASSERT_TRUE(config_.WriteSetting("ShtuTime", "DtHh", "23"));
  EXPECT_EQ(FileBytes(file_),
            "[FormSet]\r\nPrompt=\xB8\xD0\xD0\xBB\xCA\xB9\xD3\xC3\r\nCK_2=1\r\n[ShtuTime]\r\nDtHh=23\r\n");
  EXPECT_EQ(NamesIn(folder_ / L""), std::vector<std::wstring>{kConfigFileName});
}

// Each way a file cannot be read or written: nothing crashes, the file is never emptied or changed, no
// temporary file stays, and a reader gets what the file holds when it can be read, else the default.
TEST_F(WinFileStoreTest, AWriteThatCannotHappenLeavesTheOldFile) {
  struct Case {
    const char* what;
    bool readable;
  };
  const Case cases[] = {
      {"a file marked read-only", true},
      {"a file another process holds open without sharing", false},
  };
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(cases[row].what);
    ASSERT_TRUE(WriteBytes(file_, kStoredFile));
    std::unique_ptr<OtherProcessHolding> holder;
    if (row == 0) {
      ASSERT_TRUE(::SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
      const HANDLE held = OpenWithoutSharing(file_);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      holder = std::make_unique<OtherProcessHolding>(held);
      ASSERT_TRUE(holder->holds());
    }

    EXPECT_EQ(config_.ReadSetting("ShtuTime", "DtHh", kMissing), cases[row].readable ? "7" : kMissing);
    EXPECT_FALSE(config_.WriteSetting("ShtuTime", "DtHh", "23"));
    const ConfigFile::Entry both[] = {{"ShtuTime", "DtHh", "23"}, {"FormSet", "CK_2", "0"}};
    EXPECT_FALSE(config_.WriteSettings(both));

    if (holder) holder->Release();
    ::SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FileBytes(file_), kStoredFile);
    EXPECT_EQ(NamesIn(folder_ / L""), std::vector<std::wstring>{kConfigFileName});
  }
}

TEST_F(WinFileStoreTest, AFolderWhereTheFileShouldBeIsNeitherReadNorReplaced) {
  ASSERT_TRUE(::CreateDirectoryW(file_.c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(file_ + L"\\inside.txt", "kept"));
  EXPECT_EQ(config_.ReadSetting("ShtuTime", "DtHh", kMissing), kMissing);
  EXPECT_FALSE(config_.WriteSetting("ShtuTime", "DtHh", "23"));
  EXPECT_EQ(FileBytes(file_ + L"\\inside.txt"), "kept");
  EXPECT_EQ(NamesIn(folder_ / L""), std::vector<std::wstring>{kConfigFileName});
}

TEST_F(WinFileStoreTest, AMissingFolderGivesDefaultsAndAFailedWriteWithoutMakingIt) {
  const std::wstring missingFolder = folder_ / L"gone";
  ConfigFile config(missingFolder + L"\\" + kConfigFileName, store_);
  EXPECT_EQ(config.ReadSetting("ShtuTime", "DtHh", kMissing), kMissing);
  EXPECT_FALSE(config.WriteSetting("ShtuTime", "DtHh", "23"));
  EXPECT_FALSE(Exists(missingFolder));
}

// A write cut short leaves "配置.ini.<process id>.tmp": readers never look at it, and the next write removes
// it. A temporary file that a running write holds open stays, and so does every other name.
TEST_F(WinFileStoreTest, TemporaryFilesLeftBehindAreIgnoredThenRemoved) {
  const std::wstring name = kConfigFileName;
  ASSERT_TRUE(WriteBytes(file_, kStoredFile));
  ASSERT_TRUE(WriteBytes(folder_ / (name + L".4242.tmp"), "[ShtuTime]\r\nDtHh=1"));  // half a file
  ASSERT_TRUE(WriteBytes(folder_ / (name + L".77.tmp"), ""));
  ASSERT_TRUE(WriteBytes(folder_ / (name + L".88.tmp"), "[ShtuTime]\r\nDtHh=2\r\n"));
  ASSERT_TRUE(WriteBytes(folder_ / (name + L".x1.tmp"), "not ours"));
  ASSERT_TRUE(WriteBytes(folder_ / L"other.tmp", "not ours"));
  const HANDLE inUse = OpenWithoutSharing(folder_ / (name + L".88.tmp"));
  ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
  OtherProcessHolding writer(inUse);
  ASSERT_TRUE(writer.holds());

  EXPECT_EQ(config_.ReadSetting("ShtuTime", "DtHh", kMissing), "7");
  ASSERT_TRUE(config_.WriteSetting("ShtuTime", "DtHh", "23"));
  EXPECT_EQ(config_.ReadSetting("ShtuTime", "DtHh", kMissing), "23");

  const std::vector<std::wstring> left = NamesIn(folder_ / L"");
  EXPECT_EQ(left.size(), 4u);
  for (const std::wstring& kept : {name, name + L".88.tmp", name + L".x1.tmp", std::wstring(L"other.tmp")})
    EXPECT_NE(std::find(left.begin(), left.end(), kept), left.end()) << "missing: " << ::testing::PrintToString(kept);
}

// ---------------------------------------------------------------------------------------------------------
// Where the file lives

class ConfigLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(::CreateDirectoryW(exeFolder_.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(appData_.c_str(), nullptr));
  }

  ScratchFolder folder_;
  const std::wstring exeFolder_ = folder_ / L"程序 folder";
  const std::wstring appData_ = folder_ / L"AppData";
  const std::wstring beside_ = exeFolder_ + L"\\" + kConfigFileName;
  const std::wstring userFolder_ = appData_ + L"\\" + kUserConfigFolderName;
  const std::wstring userFile_ = userFolder_ + L"\\" + kConfigFileName;
  WinFileStore store_;
};

TEST_F(ConfigLocationTest, APortableCopyKeepsItsFileBesideTheExe) {
  EXPECT_TRUE(CanCreateFileIn(exeFolder_));
  EXPECT_EQ(NamesIn(exeFolder_), std::vector<std::wstring>{}) << "the probe leaves nothing behind";
  EXPECT_EQ(ChooseConfigFile(exeFolder_, appData_, store_), beside_);
  EXPECT_FALSE(Exists(userFolder_));

  ASSERT_TRUE(WriteBytes(beside_, kStoredFile));
  EXPECT_EQ(ChooseConfigFile(exeFolder_, appData_, store_), beside_);
  EXPECT_EQ(FileBytes(beside_), kStoredFile);
  EXPECT_FALSE(Exists(userFolder_));

  // Held open by another program for a moment: that passes, the settings stay where they are.
  OtherProcessHolding holder(OpenWithoutSharing(beside_));
  ASSERT_TRUE(holder.holds());
  EXPECT_EQ(ChooseConfigFile(exeFolder_, appData_, store_), beside_);
  EXPECT_FALSE(Exists(userFolder_));
}

TEST_F(ConfigLocationTest, AReadOnlyFileBesideTheExeMovesTheSettingsToTheUserWithItsValues) {
  ASSERT_TRUE(WriteBytes(beside_, kStoredFile));
  ASSERT_TRUE(::SetFileAttributesW(beside_.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MayWriteExistingFile(beside_));

  const FilePath chosen = ChooseConfigFile(exeFolder_, appData_, store_);
  EXPECT_EQ(chosen, userFile_);
  EXPECT_EQ(FileBytes(userFile_), kStoredFile);

  ConfigFile config(chosen, store_);
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_2", kMissing), "1");
  ASSERT_TRUE(config.WriteSetting("FormSet", "CK_2", "0"));
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_2", kMissing), "0");
  EXPECT_EQ(FileBytes(beside_), kStoredFile);

  // Next start: the user's file holds the latest values and is not copied over again.
  EXPECT_EQ(ChooseConfigFile(exeFolder_, appData_, store_), userFile_);
  EXPECT_EQ(ConfigFile(userFile_, store_).ReadSetting("FormSet", "CK_2", kMissing), "0");
}

TEST_F(ConfigLocationTest, WithoutAUserFolderTheFileBesideTheExeIsKept) {
  ASSERT_TRUE(WriteBytes(beside_, kStoredFile));
  ASSERT_TRUE(::SetFileAttributesW(beside_.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ChooseConfigFile(exeFolder_, L"", store_), beside_);
  EXPECT_EQ(ChooseConfigFile(exeFolder_, folder_ / L"no such\\folder", store_), beside_);
}

TEST_F(ConfigLocationTest, TheUserFolderIsTheApplicationDataFolder) {
  wchar_t appData[MAX_PATH]{};
  ASSERT_GT(::GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u);
  const std::wstring userFolder = std::wstring(appData) + L"\\" + kUserConfigFolderName;
  const std::wstring userFile = userFolder + L"\\" + kConfigFileName;
  const bool folderExisted = Exists(userFolder);
  const bool fileExisted = Exists(userFile);
  ASSERT_TRUE(WriteBytes(beside_, kStoredFile));
  ASSERT_TRUE(::SetFileAttributesW(beside_.c_str(), FILE_ATTRIBUTE_READONLY));

  EXPECT_EQ(::lstrcmpiW(ChooseConfigFile(exeFolder_, store_).c_str(), userFile.c_str()), 0);
  EXPECT_TRUE(Exists(userFile));
  if (!fileExisted) ::DeleteFileW(userFile.c_str());
  if (!folderExisted) ::RemoveDirectoryW(userFolder.c_str());
}

// A folder in which no file can be created. Wine (run as root) lets any file be created whatever the folder's
// attributes and permissions, so tests/wine/unwritable_folder.sh makes one that the system itself refuses
// (immutable), holding "empty" (the exe alone) and "with-file" (with a 配置.ini whose DtHh is 7), and names it
// in TOVREK_UNWRITABLE_FOLDER.
class UnwritableExeFolderTest : public ConfigLocationTest {
 protected:
  void SetUp() override {
    ConfigLocationTest::SetUp();
    wchar_t path[MAX_PATH]{};
    if (::GetEnvironmentVariableW(L"TOVREK_UNWRITABLE_FOLDER", path, MAX_PATH) == 0)
      GTEST_SKIP() << "needs a folder that cannot be written: run by tests/wine/unwritable_folder.sh";
    locked_ = path;
  }
  std::wstring locked_;
};

TEST_F(UnwritableExeFolderTest, TheSettingsLiveWithTheUserAndStartFromTheFileBesideTheExe) {
  const std::wstring empty = locked_ + L"\\empty";
  const std::wstring withFile = locked_ + L"\\with-file";
  const std::vector<std::wstring> namesBefore = NamesIn(empty);
  ASSERT_FALSE(CanCreateFileIn(empty)) << "the folder must refuse new files";
  ASSERT_FALSE(CanCreateFileIn(withFile));
  EXPECT_TRUE(CanCreateFileIn(exeFolder_));

  // No file beside the exe: the user's file, made when first written.
  const FilePath chosen = ChooseConfigFile(empty, appData_, store_);
  EXPECT_EQ(chosen, userFile_);
  EXPECT_TRUE(Exists(userFolder_));
  EXPECT_FALSE(Exists(userFile_));
  ConfigFile config(chosen, store_);
  EXPECT_EQ(config.ReadSetting("ShtuTime", "DtHh", "12"), "12");
  ASSERT_TRUE(config.WriteSetting("ShtuTime", "DtHh", "9"));
  EXPECT_EQ(FileBytes(userFile_), "[ShtuTime]\r\nDtHh=9\r\n");
  EXPECT_EQ(NamesIn(empty), namesBefore);

  // A file beside the exe: the user's file starts from its values.
  ScratchFolder::RemoveTree(userFolder_);
  const std::optional<std::string> besideBytes = FileBytes(withFile + L"\\" + kConfigFileName);
  ASSERT_TRUE(besideBytes);
  EXPECT_EQ(ChooseConfigFile(withFile, appData_, store_), userFile_);
  EXPECT_EQ(FileBytes(userFile_), besideBytes);
  EXPECT_EQ(ConfigFile(userFile_, store_).ReadSetting("ShtuTime", "DtHh", kMissing), "7");
}

}  // namespace
}  // namespace tovrek::config
