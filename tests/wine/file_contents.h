#pragma once
// What a test reads back from the disk, through the system's own calls: a file's bytes and a folder's names.
// No test framework here: the end-to-end drivers read with these too.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/unique_handle.h"

namespace tovrek::testing {

// The bytes of the file at `path` as they stand; nothing when it cannot be opened.
inline std::optional<std::string> FileBytes(const std::wstring& path) {
  const win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
  if (!file) return std::nullopt;
  std::string bytes(::GetFileSize(file.get(), nullptr), '\0');
  DWORD read = 0;
  if (!bytes.empty() && !::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
    return std::nullopt;
  bytes.resize(read);
  return bytes;
}

// The names in `folder`, in the order the system lists them, without "." and "..".
inline std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

}  // namespace tovrek::testing
