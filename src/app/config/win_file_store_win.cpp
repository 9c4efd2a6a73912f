#include "app/config/win_file_store.h"

#include <windows.h>

#include <string>

namespace tovrek::config {
namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x10000000u ? 0x10000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

ReadResult WinFileStore::ReadAll(const FilePath& file, std::size_t maxBytes) {
    FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? ReadStatus::Missing : ReadStatus::Failed, {}};
    }

    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle.Get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        return {ReadStatus::Failed, {}};
    }

    // Read up to one byte past the limit, in case the file grew after the size was taken.
    std::string bytes;
    char buffer[16 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle.Get(), buffer, sizeof buffer, &got, nullptr)) return {ReadStatus::Failed, {}};
        if (got == 0) break;
        bytes.append(buffer, got);
        if (bytes.size() > maxBytes) return {ReadStatus::Failed, {}};
    }
    return {ReadStatus::Ok, std::move(bytes)};
}

bool WinFileStore::ReplaceAtomically(const FilePath& file, std::string_view bytes) {
    // The temporary file sits beside the real one, so the final move never crosses volumes.
    std::wstring temp = file;
    temp += L'.';
    temp += std::to_wstring(GetCurrentProcessId());
    temp += L".tmp";

    FileHandle handle(
        CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) return false;
    const bool written = WriteAll(handle.Get(), bytes) && FlushFileBuffers(handle.Get());
    if (!handle.Close() || !written ||
        !MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace tovrek::config
