#include "config/config_location_win.h"

#include <windows.h>

#include <shlobj.h>

#include "config/config_file.h"
#include "win/paths.h"
#include "win/unique_handle.h"

namespace tovrek::config {
namespace {

bool EnsureFolder(const std::wstring& folder) {
  return ::CreateDirectoryW(folder.c_str(), nullptr) || win::IsFolder(folder);
}

std::wstring RoamingAppDataFolder() {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path))) folder = path;
  ::CoTaskMemFree(path);
  return folder;
}

}  // namespace

bool CanCreateFileIn(const std::wstring& folder) {
  for (unsigned attempt = 0; attempt < 8; ++attempt) {
    const std::wstring probe = win::JoinPath(folder, L"Tovrek2010-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                                         std::to_wstring(::GetTickCount64() + attempt) + L".probe");
    const win::UniqueFile created(
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (created) return true;
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool MayWriteExistingFile(const std::wstring& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
  const win::UniqueFile opened(::CreateFileW(file.c_str(), GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (opened) return true;
  const DWORD error = ::GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

namespace {

// The user's folder is looked up only when the file cannot stay beside the exe: the lookup loads COM.
template <typename AppDataFolder>
FilePath ChooseConfigFileWith(const std::wstring& exeFolder, const AppDataFolder& appDataFolderOf,
                              WinFileStore& store) {
  const std::wstring beside = win::JoinPath(exeFolder, kConfigFileName);
  const bool besideExists = win::IsFile(beside);
  if (CanCreateFileIn(exeFolder) && (!besideExists || MayWriteExistingFile(beside))) return beside;

  const std::wstring appDataFolder = appDataFolderOf();
  const std::wstring userFolder = win::JoinPath(appDataFolder, kUserConfigFolderName);
  if (appDataFolder.empty() || !EnsureFolder(userFolder)) return beside;
  const std::wstring userFile = win::JoinPath(userFolder, kConfigFileName);
  if (besideExists && ::GetFileAttributesW(userFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // The user's file starts from the values beside the exe; when that cannot be read now, from defaults.
    const ReadResult values = store.ReadAll(beside, ConfigFile::kMaxFileBytes);
    if (values.status == ReadStatus::Ok) store.ReplaceAtomically(userFile, values.bytes);
  }
  return userFile;
}

}  // namespace

FilePath ChooseConfigFile(const std::wstring& exeFolder, const std::wstring& appDataFolder, WinFileStore& store) {
  return ChooseConfigFileWith(
      exeFolder, [&appDataFolder] { return appDataFolder; }, store);
}

FilePath HistoryFileBeside(const FilePath& configFile) {
  return win::JoinPath(win::FolderOf(configFile), kHistoryFileName);
}

FilePath ChooseConfigFile(const std::wstring& exeFolder, WinFileStore& store) {
  return ChooseConfigFileWith(exeFolder, RoamingAppDataFolder, store);
}

}  // namespace tovrek::config
