#pragma once
// One program per user session, found for sure. The first start makes a small named record and writes its own
// process id into it; the record lives as long as that process holds it. A later start reads whose it is, and
// hands a command only to a main window of that very process, so that a window of the same class in another
// process (a start that is about to end, a copy from another folder that lost the race) never takes one.
#include <windows.h>

#include <optional>

#include "win/unique_handle.h"

namespace tovrek::app {

class SingleInstance {
 public:
  // Makes the record, or finds it made: `Owned()` tells which. Called before any window is made.
  static SingleInstance Claim();
  // The process id of the program that runs, read from its record; nothing when none runs (no record, or one
  // whose process has ended or has not written its id yet).
  static std::optional<DWORD> RunningProgram();

  SingleInstance(SingleInstance&&) = default;
  SingleInstance& operator=(SingleInstance&&) = default;

  // Whether this process is the program (it made the record).
  bool Owned() const { return owned_; }

 private:
  SingleInstance() = default;
  win::UniqueHandleKernel record_;
  bool owned_ = false;
};

// A main window of the program `pid`, the one its record names; null when it has none (yet).
HWND MainWindowOf(DWORD pid);

}  // namespace tovrek::app
