#include "config/win_file_store.h"

#include <windows.h>

#include <string>

#include "win/paths.h"
#include "win/unique_handle.h"

namespace tovrek::config {
namespace {

std::wstring TemporaryFileOf(const FilePath& file, DWORD processId) {
  return file + L'.' + std::to_wstring(processId) + L".tmp";
}

// Whether `name` is "<fileName>.<digits>.tmp", the name of a temporary file of this store.
bool IsTemporaryFileName(std::wstring_view name, std::wstring_view fileName) {
  constexpr std::wstring_view kSuffix = L".tmp";
  if (name.size() < fileName.size() + 1 + 1 + kSuffix.size()) return false;
  if (name.substr(0, fileName.size()) != fileName || name[fileName.size()] != L'.') return false;
  if (name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
  const std::wstring_view number = name.substr(fileName.size() + 1, name.size() - fileName.size() - 1 - kSuffix.size());
  return number.find_first_not_of(L"0123456789") == std::wstring_view::npos;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x10000000u ? 0x10000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

void RemoveLeftoverTemporaryFiles(const FilePath& file) {
  const std::wstring folder = win::FolderOf(file);
  const std::wstring fileName = folder.empty() ? file : file.substr(folder.size() + 1);
  WIN32_FIND_DATAW found{};
  const win::UniqueFind search(
      FindFirstFileExW((file + L".*.tmp").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  if (!search) return;
  do {
    // The pattern also matches short names and longer ones: only this store's own names are removed. A
    // file still being written is open without sharing, so removing it fails and it stays.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryFileName(found.cFileName, fileName))
      DeleteFileW(win::JoinPath(folder, found.cFileName).c_str());
  } while (FindNextFileW(search.get(), &found));
}

}  // namespace

ReadResult WinFileStore::ReadAll(const FilePath& file, std::size_t maxBytes) {
  const win::UniqueFile handle(CreateFileW(file.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? ReadStatus::Missing : ReadStatus::Failed, {}};
  }

  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    return {ReadStatus::Failed, {}};
  }

  // Read up to one byte past the limit, in case the file grew after the size was taken.
  std::string bytes;
  char buffer[16 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle.get(), buffer, sizeof buffer, &got, nullptr)) return {ReadStatus::Failed, {}};
    if (got == 0) break;
    bytes.append(buffer, got);
    if (bytes.size() > maxBytes) return {ReadStatus::Failed, {}};
  }
  return {ReadStatus::Ok, std::move(bytes)};
}

bool WinFileStore::ReplaceAtomically(const FilePath& file, std::string_view bytes) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  RemoveLeftoverTemporaryFiles(file);

  // The temporary file sits beside the real one, so the final move never crosses volumes.
  const std::wstring temp = TemporaryFileOf(file, GetCurrentProcessId());

  win::UniqueFile handle(
      CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return false;
  const bool written = WriteAll(handle.get(), bytes) && FlushFileBuffers(handle.get());
  // Closed here, and its result checked: a write the system held back can still fail at the close.
  const bool closed = CloseHandle(handle.release()) != FALSE;
  if (!closed || !written ||
      !MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

bool WinFileStore::Append(const FilePath& file, std::string_view bytes) {
  // FILE_APPEND_DATA alone: every write goes to the end of the file, wherever another writer left it.
  win::UniqueFile handle(CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return false;
  const bool written = WriteAll(handle.get(), bytes) && FlushFileBuffers(handle.get());
  return CloseHandle(handle.release()) != FALSE && written;
}

}  // namespace tovrek::config
