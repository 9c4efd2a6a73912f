#include "lock/lock_services_win.h"

#include "win/paths.h"

namespace tovrek::lock {

std::wstring DefaultTaskManagerPath() {
  wchar_t windows[MAX_PATH]{};
  const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  // A 32-bit program on 64-bit Windows is sent to the 32-bit system folder; "Sysnative" names the real one.
  BOOL wow64 = FALSE;
  if (!::IsWow64Process(::GetCurrentProcess(), &wow64)) wow64 = FALSE;
  return win::JoinPath(windows, wow64 ? L"Sysnative\\taskmgr.exe" : L"System32\\taskmgr.exe");
}

}  // namespace tovrek::lock
