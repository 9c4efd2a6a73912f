#pragma once
// Where "配置.ini" lives. A portable copy keeps it beside the exe, as it always has. When no file can be
// created in the exe's folder (an install under "C:\Program Files" run by an ordinary user, a read-only
// medium), or the file there cannot be written, the settings live in the user's own application data
// instead, "%APPDATA%\Tovrek2010\配置.ini", in the same format. That file starts from the values of the file
// beside the exe, when there is one and the user's file does not exist yet.
#include <string>

#include "config/win_file_store.h"

namespace tovrek::config {

inline constexpr wchar_t kConfigFileName[] = L"配置.ini";
inline constexpr wchar_t kUserConfigFolderName[] = L"Tovrek2010";
inline constexpr wchar_t kHistoryFileName[] = L"任务记录.txt";

// The settings file for the exe in `exeFolder`. When the user's application data folder cannot be found or
// made, the file beside the exe is kept. Makes that folder, and copies the values, as needed; reads `store`.
FilePath ChooseConfigFile(const std::wstring& exeFolder, WinFileStore& store);
// The same with `appDataFolder` standing for the user's application data folder (%APPDATA%).
FilePath ChooseConfigFile(const std::wstring& exeFolder, const std::wstring& appDataFolder, WinFileStore& store);

// The task history's file: beside the settings file, wherever ChooseConfigFile put that (the user's own folder
// included), so that the two always move together.
FilePath HistoryFileBeside(const FilePath& configFile);

// Whether a new file can be created in `folder`: one is created there under a name of its own, and goes
// again when it is closed.
bool CanCreateFileIn(const std::wstring& folder);
// Whether the existing `file` may be written: it is not marked read-only and the system lets it be opened
// for writing. A file that another program has open at the moment (a sharing violation) counts as
// writable: that passes, and the settings must not move away because of it.
bool MayWriteExistingFile(const std::wstring& file);

}  // namespace tovrek::config
