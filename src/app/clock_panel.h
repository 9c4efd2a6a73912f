#pragma once
// The clock panel of the main window: large clock digits, weekday, date, running time since the
// system started, the hint for the command under the pointer, and the time left of a running task.
#include <windows.h>

#include <string>

#include "system/local_time.h"

namespace tovrek::app {

class ClockPanel {
 public:
  // Creates the panel and its labels on `parent`; `plain` is the window's standard font (not owned).
  void Create(HWND parent, HBITMAP background, HFONT plain);
  // One second of the clock: running time, digits, date and weekday.
  void Tick(const system::LocalTime& now, uint64_t monotonicMs);
  void ShowHint(const std::wstring& hint);
  // The time left of a running task.
  void ShowTimeLeft(const std::wstring& text);
  // Hides the time-left line, emptied or keeping its last text.
  void HideTimeLeft(bool empty);
  HWND Handle() const { return panel_; }

 private:
  HWND Item(int id) const { return ::GetDlgItem(panel_, id); }

  HWND panel_ = nullptr;
  // The labels that change every second, kept so that a tick does not look them up (each lookup is a
  // round trip to the window manager under Wine).
  HWND runningTime_ = nullptr;
  HWND digits_[6] = {};
  HWND date_[3] = {};  // month, day, year
  HWND weekday_ = nullptr;
};

}  // namespace tovrek::app
