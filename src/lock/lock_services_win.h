#pragma once
// What the program hands the lock screen: the settings it reads, the message boxes, the folder of the stock
// picture, the task manager to hold, the keyboard filter's installer, the intervals of its two timers and the
// hiding and showing of the main window.
#include <windows.h>

#include <functional>
#include <string>

#include "config/config_file.h"
#include "lock/keyboard_filter_win.h"
#include "system/services.h"

namespace tovrek::lock {

// The system's task manager program; on 64-bit Windows a 32-bit build reaches the real system folder
// through "Sysnative". Empty when the Windows folder cannot be read.
std::wstring DefaultTaskManagerPath();

struct LockServices {
  config::ConfigFile& config;
  system::Dialogs& dialogs;
  std::wstring appFolder;  // holds the stock "backpicture.jpg"
  // Held open without sharing while the lock window is shown, so that the task manager cannot start.
  std::wstring taskManagerPath = DefaultTaskManagerPath();
  HookInstaller installHook = InstallLowLevelKeyboardHook;
  UINT topmostIntervalMs = 50;
  UINT panelHideIntervalMs = 15000;
  std::function<void()> hideMainWindow;
  std::function<void()> showMainWindow;
};

}  // namespace tovrek::lock
