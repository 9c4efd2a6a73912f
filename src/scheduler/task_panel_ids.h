#pragma once
// Child-window identifiers of the task panel.

namespace tovrek::scheduler::ids {

inline constexpr int kTaskPanel = 1100;
inline constexpr int kClockTimeOption = 1201;  // "定时时间"
inline constexpr int kDelayOption = 1202;      // "延时时间"
inline constexpr int kDayList = 1203;          // "今天" / "明天"
inline constexpr int kTimePicker = 1204;
inline constexpr int kMinutesBox = 1205;
inline constexpr int kMinutesLabel = 1206;
inline constexpr int kActionLabel = 1207;
inline constexpr int kActionList = 1208;
inline constexpr int kNowCaption = 1209;
inline constexpr int kNowLabel = 1210;
inline constexpr int kArm = 1211;         // "执行"
inline constexpr int kDailyBox = 1212;    // "重复"
inline constexpr int kDaysList = 1213;    // "每天", "工作日", "周末", the user's own days
inline constexpr int kDaysButton = 1214;  // "…": the seven days

}  // namespace tovrek::scheduler::ids
