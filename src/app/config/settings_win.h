#pragma once
// The settings of "配置.ini" as the windows use them: UTF-16 texts, converted to and from the file's
// code page 936 whatever the system's code page.
#include <initializer_list>
#include <span>
#include <string>

#include "app/config/config_file.h"
#include "app/config/settings_keys.h"

namespace tovrek::config {

// The stored text of `key`, or its default.
std::wstring ReadSetting(const ConfigFile& file, const SettingKey& key);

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
