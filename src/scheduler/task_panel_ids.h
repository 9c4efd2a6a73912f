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

// "条件触发" and the condition's inputs.
inline constexpr int kConditionOption = 1215;
inline constexpr int kConditionList = 1216;          // "无人操作", "程序结束", "网络空闲", "CPU空闲"
inline constexpr int kConditionMinutesBox = 1217;    // the condition's minutes
inline constexpr int kConditionMinutesLabel = 1218;  // "分钟"
inline constexpr int kConditionLimitLabel = 1219;    // "<"
inline constexpr int kConditionLimitBox = 1220;      // the traffic's or the processors' limit
inline constexpr int kConditionLimitUnit = 1221;     // "KB/s" or "%"
inline constexpr int kProgramBox = 1222;             // the program's name, typed or picked from the running ones

}  // namespace tovrek::scheduler::ids
