#pragma once
// A privilege of the process's own token switched on: the shutdown privilege for the power actions, the
// system-time privilege for setting the clock.
#include <windows.h>

#include "win/unique_handle.h"

namespace tovrek::system {

class ProcessPrivilege {
 public:
  // Enables `name` (SE_SHUTDOWN_NAME, SE_SYSTEMTIME_NAME). Each step runs even when the one before failed: a
  // token that did not open stays null and a failed lookup leaves the LUID zero; the adjustment then fails.
  explicit ProcessPrivilege(const wchar_t* name);
  ProcessPrivilege(const ProcessPrivilege&) = delete;
  ProcessPrivilege& operator=(const ProcessPrivilege&) = delete;

  // True when the privilege is now enabled (the token holds it).
  bool Enabled() const { return enabled_; }
  // Puts back what enabling changed (nothing when the privilege was on already, or never came on).
  void Restore();

 private:
  // The record handed to AdjustTokenPrivileges: room for two entries (28 bytes), of which the first is used.
  // The previous state comes back in a second record of the same size.
  struct Record {
    DWORD count = 0;
    LUID_AND_ATTRIBUTES entries[2]{};
  };
  static_assert(sizeof(Record) == 28, "the privilege record is 28 bytes");

  win::UniqueHandleKernel token_;
  Record previous_;
  bool adjusted_ = false;
  bool enabled_ = false;
};

}  // namespace tovrek::system
