#pragma once
// Child-window and menu identifiers of the main window. Indexed control arrays keep their index
// in the low digits (Command1(3) is kCommand1 + 3).

namespace tovrek::app::ids {

// Command column Command1(0) .. Command1(6)
inline constexpr int kCommand1 = 1000;
inline constexpr int kHide = kCommand1 + 0;
inline constexpr int kTaskToggle = kCommand1 + 1;
inline constexpr int kTimeSync = kCommand1 + 2;
inline constexpr int kSettings = kCommand1 + 3;
inline constexpr int kAbout = kCommand1 + 4;
inline constexpr int kQuit = kCommand1 + 5;
inline constexpr int kLock = kCommand1 + 6;

inline constexpr int kTaskPanel = 1100;   // Picture1(0)
inline constexpr int kClockPanel = 1101;  // Picture1(1)
inline constexpr int kWebsiteLabel = 1102;  // Label4

// Task panel
inline constexpr int kOption1 = 1201;
inline constexpr int kOption2 = 1202;
inline constexpr int kDayList = 1203;     // Combo1
inline constexpr int kTimePicker = 1204;  // DTPicker1
inline constexpr int kMinutesBox = 1205;  // Text1
inline constexpr int kMinutesLabel = 1206;  // Label1
inline constexpr int kActionLabel = 1207;   // Label2
inline constexpr int kActionList = 1208;    // Combo2
inline constexpr int kNowCaption = 1209;    // Label13
inline constexpr int kNowLabel = 1210;      // Label14
inline constexpr int kArm = 1211;           // Command2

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

// Tray menu items
inline constexpr int kMnuShow = 2001;
inline constexpr int kMnuHide = 2002;
inline constexpr int kMnuShut = 2003;
inline constexpr int kMnuReboot = 2004;
inline constexpr int kMnuLog = 2005;
inline constexpr int kMnuSet = 2006;
inline constexpr int kMnuNet = 2007;
inline constexpr int kMnuQuit = 2008;

// Timers of the main window
inline constexpr unsigned kTmrNow = 1;
inline constexpr unsigned kTimer1 = 2;  // delay mode
inline constexpr unsigned kTimer2 = 3;  // clock-time mode

}  // namespace tovrek::app::ids
