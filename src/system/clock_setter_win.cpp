#include "system/clock_setter_win.h"

#include <windows.h>

#include <string>

#include "win/text.h"
#include "win/unique_handle.h"

namespace tovrek::system {
namespace {

// Enables one privilege of the process token for a scope and puts back what it changed.
class ScopedPrivilege {
 public:
  explicit ScopedPrivilege(const wchar_t* name) {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken)) return;
    token_.reset(rawToken);
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!::LookupPrivilegeValueW(nullptr, name, &wanted.Privileges[0].Luid)) return;
    DWORD length = 0;
    // The previous state holds only what the call changed; putting it back undoes exactly that.
    changed_ = ::AdjustTokenPrivileges(token_.get(), FALSE, &wanted, sizeof previous_, &previous_, &length) != FALSE;
  }
  ~ScopedPrivilege() {
    if (changed_ && previous_.PrivilegeCount > 0)
      ::AdjustTokenPrivileges(token_.get(), FALSE, &previous_, 0, nullptr, nullptr);
  }
  ScopedPrivilege(const ScopedPrivilege&) = delete;
  ScopedPrivilege& operator=(const ScopedPrivilege&) = delete;

 private:
  win::UniqueHandleKernel token_;
  TOKEN_PRIVILEGES previous_{};
  bool changed_ = false;
};

// The system's message for `error`, without its line end.
std::string SystemWords(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length && text ? std::wstring(text, length) : L"错误代码 " + std::to_wstring(error);
  if (text) ::LocalFree(text);
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ')) words.pop_back();
  return win::Narrow(words);
}

}  // namespace

ClockSetReport WinClockSetter::SetUtc(const UtcTime& time) {
  SYSTEMTIME utc{};
  utc.wYear = static_cast<WORD>(time.year);
  utc.wMonth = static_cast<WORD>(time.month);
  utc.wDay = static_cast<WORD>(time.day);
  utc.wHour = static_cast<WORD>(time.hour);
  utc.wMinute = static_cast<WORD>(time.minute);
  utc.wSecond = static_cast<WORD>(time.second);
  utc.wMilliseconds = static_cast<WORD>(time.millisecond);
  DWORD error = ERROR_SUCCESS;
  {
    ScopedPrivilege privilege(SE_SYSTEMTIME_NAME);
    if (::SetSystemTime(&utc)) return {ClockSetResult::Set, ""};
    error = ::GetLastError();
  }
  const bool notPermitted = error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED;
  return {notPermitted ? ClockSetResult::NotPermitted : ClockSetResult::Failed, SystemWords(error)};
}

}  // namespace tovrek::system
