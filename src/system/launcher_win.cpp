#include "system/launcher_win.h"

#include <shellapi.h>

#include "win/picture.h"
#include "win/unique_handle.h"

namespace tovrek::system {

bool WinLauncher::RunProgram(const std::wstring& path) {
  if (path.empty()) return false;
  // The program is named twice: as the application, so the system never searches for a shorter name at a
  // blank, and quoted as the command line, so the program sees its own path as one argument.
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINIMIZED;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
    return false;
  win::UniqueHandleKernel process(started.hProcess);
  win::UniqueHandleKernel thread(started.hThread);
  return true;
}

bool WinLauncher::OpenAddress(const std::wstring& target) {
  // The shell may hand the address to an extension that needs COM on this thread.
  win::ComScope com;
  const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", target.c_str(), L"", L"", SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace tovrek::system
