#pragma once
// The settings of "配置.ini" as the windows use them: UTF-16 texts, converted to and from the file's
// code page 936 whatever the system's code page.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "config/config_file.h"
#include "config/settings_keys.h"

namespace tovrek::config {

// The stored text of `key`, or its default.
std::wstring ReadSetting(const ConfigFile& file, const SettingKey& key);

// The stored text of `key` as a 16-bit whole number; a text that is no such number gives the key's default.
std::int16_t ReadWholeNumberSetting(const ConfigFile& file, const SettingKey& key);
// CK_2, "启动后最小化到托盘": 1 starts the program hidden in the notification area.
inline std::int16_t ReadStartHidden(const ConfigFile& file) { return ReadWholeNumberSetting(file, kStartHidden); }
// CK_6, "启用倒计时30秒提醒": 1 shows the 30-second warning before a power action.
inline std::int16_t ReadWarnBeforePowerAction(const ConfigFile& file) {
  return ReadWholeNumberSetting(file, kWarnBeforePowerAction);
}

// WakeForTask, "唤醒计算机执行任务": 1 sets a wake timer for the running task.
inline bool ReadWakeForTask(const ConfigFile& file) { return ReadWholeNumberSetting(file, kWakeForTask) == 1; }

struct SettingValue {
  SettingKey key;
  std::wstring value;
};
// Writes every value, in order, with one replacement of the file. False when the file was not written.
bool WriteSettings(ConfigFile& file, std::span<const SettingValue> values);
inline bool WriteSettings(ConfigFile& file, std::initializer_list<SettingValue> values) {
  return WriteSettings(file, std::span<const SettingValue>(values.begin(), values.size()));
}

}  // namespace tovrek::config
