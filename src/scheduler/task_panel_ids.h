#pragma once
// Child-window identifiers of the task panel.

namespace tovrek::scheduler::ids {

inline constexpr int kTaskPanel = 1100;     // Picture1(0)
inline constexpr int kOption1 = 1201;
inline constexpr int kOption2 = 1202;
inline constexpr int kDayList = 1203;       // Combo1
inline constexpr int kTimePicker = 1204;    // DTPicker1
inline constexpr int kMinutesBox = 1205;    // Text1
inline constexpr int kMinutesLabel = 1206;  // Label1
inline constexpr int kActionLabel = 1207;   // Label2
inline constexpr int kActionList = 1208;    // Combo2
inline constexpr int kNowCaption = 1209;    // Label13
inline constexpr int kNowLabel = 1210;      // Label14
inline constexpr int kArm = 1211;           // Command2
inline constexpr int kDailyBox = 1212;      // "每天"

}  // namespace tovrek::scheduler::ids
