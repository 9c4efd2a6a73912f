// Every key of "配置.ini" with its section and the default its reader uses.
//
// Defaults are UTF-8 here; the Windows layer converts them to the file's code page before
// handing them to ConfigFile.
#pragma once

#include <array>
#include <string_view>

namespace tovrek::config {

inline constexpr std::string_view kSectionTaskTime = "ShtuTime";
inline constexpr std::string_view kSectionTaskMode = "TimeStyle";
inline constexpr std::string_view kSectionSettings = "FormSet";
inline constexpr std::string_view kSectionTimeSync = "TimeSync";

struct SettingKey {
  std::string_view section;
  std::string_view key;
  std::string_view defaultValue;
};

// Main window: the task panel's time inputs and mode.
inline constexpr SettingKey kTaskHour{kSectionTaskTime, "DtHh", "12"};
inline constexpr SettingKey kTaskMinute{kSectionTaskTime, "DtMm", "00"};
inline constexpr SettingKey kTaskSecond{kSectionTaskTime, "DtSs", "00"};
inline constexpr SettingKey kTaskDelayMinutes{kSectionTaskTime, "TxtMm", "30"};
inline constexpr SettingKey kClockTimeMode{kSectionTaskMode, "Opt1", "1"};
inline constexpr SettingKey kDelayMode{kSectionTaskMode, "Opt2", "0"};
// "重复": a time-of-day task repeats, on the days of kTaskDays ("1,2,3,4,5": ISO weekdays, 1 is Monday).
inline constexpr SettingKey kDaily{kSectionTaskMode, "Daily", "False"};
inline constexpr SettingKey kTaskDays{kSectionTaskMode, "Days", "1,2,3,4,5,6,7"};

// Settings window (and the main window and lock window for some of them).
inline constexpr SettingKey kStartWithWindows{kSectionSettings, "CK_1", "1"};
inline constexpr SettingKey kStartHidden{kSectionSettings, "CK_2", "0"};
inline constexpr SettingKey kWarnBeforePowerAction{kSectionSettings, "CK_6", "1"};
// "唤醒计算机执行任务": 1 lets the running task wake a sleeping machine a minute before its instant.
inline constexpr SettingKey kWakeForTask{kSectionSettings, "WakeForTask", "0"};
inline constexpr SettingKey kLockTransparency{kSectionSettings, "FrmTransparency", "0"};
inline constexpr SettingKey kLockMessage{kSectionSettings, "Prompt", "感谢使用Tovrek2010屏幕锁定功能..."};
// BackPic has two readers with different defaults: the settings window shows an invitation in
// its path box, the lock window looks for a file named "Pic" and else uses its stock picture.
inline constexpr SettingKey kLockPictureBoxText{kSectionSettings, "BackPic", "请自定义您的图片..."};
inline constexpr SettingKey kLockPicture{kSectionSettings, "BackPic", "Pic"};

// Time window: the user's own time servers, "host" or "host:port" (daytime) and "ntp:host" or
// "ntp:host:port" (NTP) separated by commas; empty means none. Read only; no window writes it.
inline constexpr SettingKey kTimeSyncServers{kSectionTimeSync, "Servers", ""};
// Time window: the list of servers chosen ("NIST", "China" or "Own"); empty means the user's own list when
// Servers holds one, else NIST's. Written when the choice changes.
inline constexpr SettingKey kTimeSyncList{kSectionTimeSync, "List", ""};

// In the order the windows write them: main window close, then settings window close.
inline constexpr std::array<SettingKey, 16> kAllSettings{
    kTaskHour,
    kTaskMinute,
    kTaskSecond,
    kTaskDelayMinutes,
    kClockTimeMode,
    kDelayMode,
    kDaily,
    kTaskDays,
    kLockPictureBoxText,
    kLockPicture,
    kLockTransparency,
    kStartWithWindows,
    kStartHidden,
    kWarnBeforePowerAction,
    kLockMessage,
    kWakeForTask,
};

}  // namespace tovrek::config
