#pragma once
// Child-window and menu identifiers of the main window. Indexed control arrays keep their index
// in the low digits (Command1(3) is kCommand1 + 3).

#include "scheduler/task_panel_ids.h"

namespace tovrek::app::ids {

using namespace scheduler::ids;  // the task panel's, hosted by the main window

// Command column Command1(0) .. Command1(6)
inline constexpr int kCommand1 = 1000;
inline constexpr int kHide = kCommand1 + 0;
inline constexpr int kTaskToggle = kCommand1 + 1;
inline constexpr int kTimeSync = kCommand1 + 2;
inline constexpr int kSettings = kCommand1 + 3;
inline constexpr int kAbout = kCommand1 + 4;
inline constexpr int kQuit = kCommand1 + 5;
inline constexpr int kLock = kCommand1 + 6;

inline constexpr int kClockPanel = 1101;  // Picture1(1)
inline constexpr int kWebsiteLabel = 1102;  // Label4

// Clock panel
inline constexpr int kTodayLabel = 1301;    // Label9
inline constexpr int kDigit = 1310;         // Label5(0..5)
inline constexpr int kColon = 1320;         // Label6(0..1)
inline constexpr int kWeekday = 1330;       // Label7
inline constexpr int kDate = 1340;          // Label8(0..4)
inline constexpr int kRunningTime = 1350;   // Label3
inline constexpr int kHintCaption = 1351;   // Label10
inline constexpr int kHint = 1352;          // LblShow
inline constexpr int kTimeLeft = 1353;      // Label12

// Timer of the main window
inline constexpr unsigned kTmrNow = 1;

}  // namespace tovrek::app::ids
