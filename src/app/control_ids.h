#pragma once
// Child-window and menu identifiers of the main window. The command column's buttons are numbered in their
// order from the top, from kFirstColumnCommand.

namespace tovrek::app::ids {

// The command column, top to bottom.
inline constexpr int kFirstColumnCommand = 1000;
inline constexpr int kHide = kFirstColumnCommand + 0;
inline constexpr int kTaskToggle = kFirstColumnCommand + 1;
inline constexpr int kTimeSync = kFirstColumnCommand + 2;
inline constexpr int kSettings = kFirstColumnCommand + 3;
inline constexpr int kAbout = kFirstColumnCommand + 4;
inline constexpr int kQuit = kFirstColumnCommand + 5;
inline constexpr int kLock = kFirstColumnCommand + 6;

inline constexpr int kClockPanel = 1101;
inline constexpr int kWebsiteLabel = 1102;

// The clock panel; the digits, colons and date fields are numbered from the left.
inline constexpr int kTodayLabel = 1301;
inline constexpr int kDigit = 1310;  // six: hh mm ss
inline constexpr int kColon = 1320;  // two
inline constexpr int kWeekday = 1330;
inline constexpr int kDate = 1340;  // five: month / day / year
inline constexpr int kRunningTime = 1350;
inline constexpr int kHintCaption = 1351;
inline constexpr int kHint = 1352;
inline constexpr int kTimeLeft = 1353;

// The main window's one-second clock timer.
inline constexpr unsigned kClockTimer = 1;

}  // namespace tovrek::app::ids
