#include "system/clock_setter_win.h"

#include <windows.h>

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

}  // namespace

ClockSetResult WinClockSetter::SetUtc(const UtcTime& time) {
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
    if (::SetSystemTime(&utc)) return ClockSetResult::Set;
    error = ::GetLastError();
  }
  return error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED ? ClockSetResult::NotPermitted
                                                                           : ClockSetResult::Failed;
}

}  // namespace tovrek::system
