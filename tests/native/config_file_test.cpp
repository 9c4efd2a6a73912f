// ConfigFile over a fake store and over real files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/posix_file_store.h"
#include "config/settings_keys.h"
#include "memory_file_store.h"

namespace tovrek::config {
namespace {

namespace fs = std::filesystem;

using FakeFileStore = fakes::MemoryFileStore;

const FilePath kFile = fs::path(u8"app/配置.ini").native();

TEST(ConfigFile, MissingFileGivesEveryDefault) {
  FakeFileStore store;
  const ConfigFile config(kFile, store);
  for (const SettingKey& setting : kAllSettings) {
    SCOPED_TRACE(testing::Message() << setting.section << "/" << setting.key);
    EXPECT_EQ(config.ReadSetting(setting.section, setting.key, setting.defaultValue), setting.defaultValue);
  }
  EXPECT_TRUE(store.files.empty());
}

TEST(ConfigFile, FirstMainWindowCloseCreatesTwoSections) {
  FakeFileStore store;
  ConfigFile config(kFile, store);
  EXPECT_TRUE(config.WriteSetting("ShtuTime", "DtHh", "7"));
  EXPECT_TRUE(config.WriteSetting("ShtuTime", "DtMm", "5"));
  EXPECT_TRUE(config.WriteSetting("ShtuTime", "DtSs", "0"));
  EXPECT_TRUE(config.WriteSetting("ShtuTime", "TxtMm", "30"));
  EXPECT_TRUE(config.WriteSetting("TimeStyle", "Opt1", "True"));
  EXPECT_TRUE(config.WriteSetting("TimeStyle", "Opt2", "False"));
  EXPECT_EQ(store.files[kFile],
            "[ShtuTime]\r\nDtHh=7\r\nDtMm=5\r\nDtSs=0\r\nTxtMm=30\r\n[TimeStyle]\r\nOpt1=True\r\nOpt2=False\r\n");
  EXPECT_EQ(config.ReadSetting("shtutime", "dthh", "12"), "7");
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_6", "1"), "1");
}

TEST(ConfigFile, SeveralKeysGoToTheFileInOneReplacement) {
  FakeFileStore store;
  store.files[kFile] = "[FormSet]\r\nCK_1=1\r\n";
  ConfigFile config(kFile, store);
  const ConfigFile::Entry entries[] = {
      {"FormSet", "BackPic", "C:\\a.jpg"}, {"FormSet", "CK_1", "0"}, {"TimeStyle", "Opt1", "True"}};
  EXPECT_TRUE(config.WriteSettings(entries));
  EXPECT_EQ(store.replaceAttempts, 1);
  EXPECT_EQ(store.files[kFile], "[FormSet]\r\nCK_1=0\r\nBackPic=C:\\a.jpg\r\n[TimeStyle]\r\nOpt1=True\r\n");

  store.failReplace = true;  // a failed batch changes none of its keys
  const ConfigFile::Entry more[] = {{"FormSet", "CK_1", "1"}, {"FormSet", "CK_2", "1"}};
  EXPECT_FALSE(config.WriteSettings(more));
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_1", "x"), "0");
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_2", "x"), "x");
}

TEST(ConfigFile, EmptyValueIsReadAsEmptyNotAsTheDefault) {
  FakeFileStore store;
  store.files[kFile] = "[ShtuTime]\r\nTxtMm=\r\n";
  const ConfigFile config(kFile, store);
  EXPECT_EQ(config.ReadSetting("ShtuTime", "TxtMm", "30"), "");
  EXPECT_EQ(config.ReadSetting("ShtuTime", "DtHh", "12"), "12");
}

TEST(ConfigFile, EachCallReadsTheFileAgain) {
  FakeFileStore store;
  store.files[kFile] = "[FormSet]\r\nCK_2=0\r\n";
  ConfigFile config(kFile, store);
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_2", "0"), "0");
  store.files[kFile] = "[FormSet]\r\nCK_2=1\r\n";  // changed behind the program's back
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_2", "0"), "1");
  EXPECT_TRUE(config.WriteSetting("FormSet", "CK_6", "0"));
  EXPECT_EQ(store.files[kFile], "[FormSet]\r\nCK_2=1\r\nCK_6=0\r\n");
  EXPECT_EQ(store.reads, 3);
  EXPECT_EQ(store.lastMaxBytes, ConfigFile::kMaxFileBytes);
}

TEST(ConfigFile, FailedReplaceKeepsTheOldFile) {
  FakeFileStore store;
  const std::string before = "[FormSet]\r\nPrompt=old\r\nCK_6=1\r\n";
  store.files[kFile] = before;
  ConfigFile config(kFile, store);

  store.failReplace = true;
  EXPECT_FALSE(config.WriteSetting("FormSet", "Prompt", "new"));
  EXPECT_EQ(store.replaceAttempts, 1);
  EXPECT_EQ(store.files[kFile], before);
  EXPECT_TRUE(store.tempFiles.empty());
  EXPECT_EQ(config.ReadSetting("FormSet", "Prompt", "default"), "old");

  store.failReplace = false;
  EXPECT_TRUE(config.WriteSetting("FormSet", "Prompt", "new"));
  EXPECT_EQ(config.ReadSetting("FormSet", "Prompt", "default"), "new");
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_6", "0"), "1");
}

TEST(ConfigFile, FailedFirstWriteLeavesNoFile) {
  FakeFileStore store;
  store.failReplace = true;
  ConfigFile config(kFile, store);
  EXPECT_FALSE(config.WriteSetting("ShtuTime", "DtHh", "7"));
  EXPECT_TRUE(store.files.empty());
  EXPECT_EQ(config.ReadSetting("ShtuTime", "DtHh", "12"), "12");
}

TEST(ConfigFile, UnreadableFileGivesDefaultsAndIsNotOverwritten) {
  FakeFileStore store;
  store.files[kFile] = "[ShtuTime]\r\nDtHh=7\r\n";
  store.unreadable = true;
  ConfigFile config(kFile, store);
  EXPECT_EQ(config.ReadSetting("ShtuTime", "DtHh", "12"), "12");
  EXPECT_FALSE(config.WriteSetting("ShtuTime", "DtMm", "5"));
  EXPECT_EQ(store.replaceAttempts, 0);
  EXPECT_EQ(store.files[kFile], "[ShtuTime]\r\nDtHh=7\r\n");
}

TEST(ConfigFile, OversizedFileIsNeitherReadNorReplaced) {
  FakeFileStore store;
  std::string huge = "[ShtuTime]\r\nDtHh=7\r\n";
  huge.append(ConfigFile::kMaxFileBytes, ';');
  store.files[kFile] = huge;
  ConfigFile config(kFile, store);
  EXPECT_EQ(config.ReadSetting("ShtuTime", "DtHh", "12"), "12");
  EXPECT_FALSE(config.WriteSetting("ShtuTime", "DtHh", "8"));
  EXPECT_EQ(store.files[kFile].size(), huge.size());
}

TEST(ConfigFile, RemovingASectionReplacesTheFileOnlyWhenItHoldsOne) {
  FakeFileStore store;
  ConfigFile config(kFile, store);
  EXPECT_TRUE(config.RemoveSection("Task"));
  EXPECT_TRUE(store.files.empty()) << "a missing file is not created";

  store.files[kFile] = "[ShtuTime]\r\nDtHh=7\r\n[Task]\r\nAction=5\r\n";
  EXPECT_TRUE(config.RemoveSection("Task"));
  EXPECT_EQ(store.files[kFile], "[ShtuTime]\r\nDtHh=7\r\n");
  EXPECT_EQ(store.replaceAttempts, 1);
  EXPECT_TRUE(config.RemoveSection("Task"));
  EXPECT_EQ(store.replaceAttempts, 1) << "nothing to remove: the file is left alone";

  store.unreadable = true;
  EXPECT_FALSE(config.RemoveSection("Task"));
}

TEST(ConfigFile, WritingTheStoredValueAgainLeavesTheFileAlone) {
  FakeFileStore store;
  store.files[kFile] = "[TimeStyle]\r\nOpt1=True\r\n";
  ConfigFile config(kFile, store);
  EXPECT_TRUE(config.WriteSetting("TimeStyle", "Opt1", "True"));
  EXPECT_EQ(store.replaceAttempts, 0);
  EXPECT_TRUE(config.WriteSetting("TimeStyle", "Opt1", "False"));
  EXPECT_EQ(store.replaceAttempts, 1);
}

TEST(ConfigFile, LongValuesAndDefaultsComeBackCutTo255Bytes) {
  FakeFileStore store;
  ConfigFile config(kFile, store);
  const std::string message(300, 'm');
  EXPECT_TRUE(config.WriteSetting("FormSet", "Prompt", message));
  EXPECT_NE(store.files[kFile].find(message), std::string::npos);  // stored whole
  EXPECT_EQ(config.ReadSetting("FormSet", "Prompt", ""), message.substr(0, 255));
  // A long default is cut the same way, never inside a double-byte character.
  std::string longDefault;
  for (int i = 0; i < 130; ++i) longDefault += "\xB8\xD0";  // 感
  EXPECT_EQ(config.ReadSetting("FormSet", "Missing", longDefault), longDefault.substr(0, 254));
}

#ifndef _WIN32

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tovrek-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PosixFileStore, ReadsWritesAndReplacesWholeFiles) {
  TempFolder folder;
  PosixFileStore store;
  const fs::path file = folder.Path() / "配置.ini";

  EXPECT_EQ(store.ReadAll(file, 1000).status, ReadStatus::Missing);
  ASSERT_TRUE(store.ReplaceAtomically(file, "first\r\n"));
  EXPECT_EQ(FileBytes(file), "first\r\n");
  ASSERT_TRUE(store.ReplaceAtomically(file, std::string("second\0\r\n", 9)));
  const ReadResult read = store.ReadAll(file, 1000);
  EXPECT_EQ(read.status, ReadStatus::Ok);
  EXPECT_EQ(read.bytes, std::string("second\0\r\n", 9));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"配置.ini"});  // no temporary file left

  EXPECT_EQ(store.ReadAll(file, 8).status, ReadStatus::Failed);  // over the limit
  EXPECT_EQ(store.ReadAll(file, 9).status, ReadStatus::Ok);
  EXPECT_EQ(store.ReadAll(folder.Path(), 1000).status, ReadStatus::Failed);  // a folder is no file
}

TEST(PosixFileStore, FailedReplaceLeavesNoTrace) {
  TempFolder folder;
  PosixFileStore store;

  // The rename cannot replace a folder: the folder stays and the temporary file goes.
  const fs::path blocked = folder.Path() / "blocked";
  fs::create_directory(blocked);
  fs::path inside = blocked / "keep.txt";
  std::ofstream(inside) << "kept";
  EXPECT_FALSE(store.ReplaceAtomically(blocked, "new"));
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(FileBytes(inside), "kept");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"blocked"});

  // No folder to write the temporary file in.
  EXPECT_FALSE(store.ReplaceAtomically(folder.Path() / "missing" / "配置.ini", "new"));
  EXPECT_FALSE(fs::exists(folder.Path() / "missing"));
}

TEST(PosixFileStore, ConfigFileRoundTrip) {
  TempFolder folder;
  PosixFileStore store;
  ConfigFile config(folder.Path() / "配置.ini", store);
  EXPECT_EQ(config.ReadSetting("FormSet", "CK_2", "0"), "0");

  EXPECT_TRUE(config.WriteSetting("FormSet", "BackPic", "C:\\\xCD\xBC.jpg"));  // 图
  EXPECT_TRUE(config.WriteSetting("FormSet", "CK_2", "1"));
  EXPECT_TRUE(config.WriteSetting("ShtuTime", "TxtMm", ""));
  EXPECT_TRUE(config.WriteSetting("FormSet", "BackPic", "D:\\pic.jpg"));

  EXPECT_EQ(FileBytes(folder.Path() / "配置.ini"),
            "[FormSet]\r\nBackPic=D:\\pic.jpg\r\nCK_2=1\r\n[ShtuTime]\r\nTxtMm=\r\n");
  EXPECT_EQ(config.ReadSetting("formset", "ck_2", "0"), "1");
  EXPECT_EQ(config.ReadSetting("ShtuTime", "TxtMm", "30"), "");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"配置.ini"});
}

#endif  // _WIN32

}  // namespace
}  // namespace tovrek::config
