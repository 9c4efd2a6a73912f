#include "system/privilege_win.h"

namespace tovrek::system {

ProcessPrivilege::ProcessPrivilege(const wchar_t* name) {
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token_.put()))
    token_.release();  // a failed call may leave anything there: nothing to close
  LUID luid{};
  // An empty system name (not a missing one) names the local system.
  ::LookupPrivilegeValueW(L"", name, &luid);

  Record wanted;
  wanted.count = 1;
  wanted.entries[0].Luid = luid;
  wanted.entries[0].Attributes = SE_PRIVILEGE_ENABLED;
  DWORD returnedLength = 0;
  ::SetLastError(ERROR_SUCCESS);
  adjusted_ =
      ::AdjustTokenPrivileges(token_.get(), FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(&wanted), sizeof previous_,
                              reinterpret_cast<TOKEN_PRIVILEGES*>(&previous_), &returnedLength) != FALSE;
  // AdjustTokenPrivileges succeeds with ERROR_NOT_ALL_ASSIGNED when the token lacks the privilege.
  enabled_ = adjusted_ && ::GetLastError() == ERROR_SUCCESS;
}

void ProcessPrivilege::Restore() {
  // The previous state holds only what the call changed; putting it back undoes exactly that.
  if (adjusted_ && previous_.count > 0)
    ::AdjustTokenPrivileges(token_.get(), FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(&previous_), 0, nullptr, nullptr);
  adjusted_ = false;
}

}  // namespace tovrek::system
