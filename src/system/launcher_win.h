#pragma once
// Starting programs and handing addresses to the shell.
#include "system/services.h"

namespace tovrek::system {

class WinLauncher : public Launcher {
 public:
  // Starts exactly the program at `path` (a path with blanks never runs a prefix of itself), minimized and
  // active; keeps no handle to it. False for an empty path or one that cannot be started.
  bool RunProgram(const std::wstring& path) override;
  // ShellExecuteW(nullptr, "open", target, "", "", SW_SHOWNORMAL); true when the shell took the request.
  bool OpenAddress(const std::wstring& target) override;
};

}  // namespace tovrek::system
