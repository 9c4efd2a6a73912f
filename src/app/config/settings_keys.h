// Every key of "配置.ini" with its section and the default its reader uses.
//
// Defaults are UTF-8 here; the Windows layer converts them to the file's code page before
// handing them to ConfigFile.
#pragma once

#include <array>
#include <string_view>

namespace tovrek::config {

inline constexpr std::string_view kSectionShtuTime = "ShtuTime";
inline constexpr std::string_view kSectionTimeStyle = "TimeStyle";
inline constexpr std::string_view kSectionFormSet = "FormSet";
inline constexpr std::string_view kSectionTimeSync = "TimeSync";

struct SettingKey {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
};

// Main window: the task panel's time inputs and mode.
inline constexpr SettingKey kDtHh{kSectionShtuTime, "DtHh", "12"};
inline constexpr SettingKey kDtMm{kSectionShtuTime, "DtMm", "00"};
inline constexpr SettingKey kDtSs{kSectionShtuTime, "DtSs", "00"};
inline constexpr SettingKey kTxtMm{kSectionShtuTime, "TxtMm", "30"};
inline constexpr SettingKey kOpt1{kSectionTimeStyle, "Opt1", "1"};
inline constexpr SettingKey kOpt2{kSectionTimeStyle, "Opt2", "0"};
// "每天": a time-of-day task repeats every day.
inline constexpr SettingKey kDaily{kSectionTimeStyle, "Daily", "False"};

// Settings window (and the main window and lock window for some of them).
inline constexpr SettingKey kCk1{kSectionFormSet, "CK_1", "1"};
inline constexpr SettingKey kCk2{kSectionFormSet, "CK_2", "0"};
inline constexpr SettingKey kCk6{kSectionFormSet, "CK_6", "1"};
inline constexpr SettingKey kFrmTransparency{kSectionFormSet, "FrmTransparency", "0"};
inline constexpr SettingKey kPrompt{kSectionFormSet, "Prompt", "感谢使用Tovrek2010屏幕锁定功能..."};
// BackPic has two readers with different defaults: the settings window shows an invitation in
// its path box, the lock window looks for a file named "Pic" and else uses its stock picture.
inline constexpr SettingKey kBackPicSettings{kSectionFormSet, "BackPic", "请自定义您的图片..."};
inline constexpr SettingKey kBackPicLock{kSectionFormSet, "BackPic", "Pic"};

// Time window: the daytime servers to ask, "host" or "host:port" separated by commas; empty means the
// built-in list. Read only; no window writes it.
inline constexpr SettingKey kTimeSyncServers{kSectionTimeSync, "Servers", ""};

// In the order the windows write them: main window close, then settings window close.
inline constexpr std::array<SettingKey, 14> kAllSettings{
    kDtHh, kDtMm, kDtSs, kTxtMm, kOpt1, kOpt2, kDaily,
    kBackPicSettings, kBackPicLock, kFrmTransparency, kCk1, kCk2, kCk6, kPrompt,
};

}  // namespace tovrek::config
