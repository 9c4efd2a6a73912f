#include "config/settings_win.h"

#include <vector>

#include "config/conversions.h"
#include "win/text.h"

namespace tovrek::config {

std::wstring ReadSetting(const ConfigFile& file, const SettingKey& key) {
  const std::string fallback = win::ToCodePage(win::Widen(key.defaultValue), win::kChineseCodePage);
  return win::FromCodePage(file.ReadSetting(key.section, key.key, fallback), win::kChineseCodePage);
}

std::int16_t ReadWholeNumberSetting(const ConfigFile& file, const SettingKey& key) {
  if (const auto stored = ToInt16(win::Narrow(ReadSetting(file, key)))) return *stored;
  return ToInt16(key.defaultValue).value_or(0);
}

bool WriteSettings(ConfigFile& file, std::span<const SettingValue> values) {
  std::vector<std::string> encoded;
  encoded.reserve(values.size());
  for (const SettingValue& value : values) encoded.push_back(win::ToCodePage(value.value, win::kChineseCodePage));
  std::vector<ConfigFile::Entry> entries;
  entries.reserve(values.size());
  size_t index = 0;
  for (const SettingValue& value : values) entries.push_back({value.key.section, value.key.key, encoded[index++]});
  return file.WriteSettings(entries);
}

}  // namespace tovrek::config
