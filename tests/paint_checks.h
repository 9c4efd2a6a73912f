#pragma once
// Whether a window has been painted whole: for the tests and the benchmark that watch a reminder show.
#include <windows.h>

namespace tovrek::testing {

inline BOOL CALLBACK NoteChildToPaint(HWND child, LPARAM clean) {
  if (::GetUpdateRect(child, nullptr, FALSE)) *reinterpret_cast<bool*>(clean) = false;
  return TRUE;
}

// True when neither `window` nor any of its controls waits for a paint (the system keeps the update regions of
// every process's windows, so this reads another program's too).
inline bool NothingLeftToPaint(HWND window) {
  bool clean = ::GetUpdateRect(window, nullptr, FALSE) == FALSE;
  ::EnumChildWindows(window, NoteChildToPaint, reinterpret_cast<LPARAM>(&clean));
  return clean;
}

}  // namespace tovrek::testing
