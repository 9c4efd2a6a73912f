#pragma once
// The seams between the program and the machine: clock, power, launching, message boxes and the file
// dialog. Production implementations are thin; tests put recording fakes in their place.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/local_time.h"

namespace tovrek::system {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // Milliseconds since the system started, counting through sleep; never wraps (GetTickCount64).
  virtual uint64_t MonotonicMs() = 0;
  // Milliseconds the machine has been awake since it started; stands still while it sleeps.
  virtual uint64_t AwakeMs() = 0;
  // Milliseconds since 1970-01-01 00:00:00 UTC, by the wall clock.
  virtual int64_t UtcMs() = 0;
  // The same in whole seconds.
  int64_t UtcSeconds() { return UtcMs() / 1000; }
};

class Power {
 public:
  virtual ~Power() = default;
  virtual bool EnableShutdownPrivilege() = 0;
  virtual bool ExitSession(unsigned flags) = 0;  // ExitWindowsEx(flags, 0)
  // Sleep, or hibernate (SetSuspendState); returns once the machine is awake again, or at once when refused.
  virtual bool Suspend(bool hibernate) = 0;
  // Whether the system has hibernation switched on (IsPwrHibernateAllowed).
  virtual bool HibernateAllowed() = 0;
  // Switches the display off (SC_MONITORPOWER); the next input switches it on.
  virtual bool DisplayOff() = 0;
  // The system's own lock of the workstation (LockWorkStation).
  virtual bool LockWorkstation() = 0;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program at `path` minimized and active; false when it cannot be started.
  virtual bool RunProgram(const std::wstring& path) = 0;
  // Hands `target` (a web address or a document) to the shell with the verb "open".
  virtual bool OpenAddress(const std::wstring& target) = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal message box; returns the button pressed (IDOK, IDYES, IDNO ...).
  virtual int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, unsigned style) = 0;
  // The modal file-open dialog with `filter` ("描述|*.ext"), opening in the folder of `startPath` with its name
  // in the file-name box (empty: neither). The chosen file, or nothing after a cancel.
  virtual std::optional<std::wstring> PickFile(HWND owner, const std::wstring& filter,
                                               const std::wstring& startPath) = 0;
};

}  // namespace tovrek::system
