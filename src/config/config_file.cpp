#include "config/config_file.h"

#include <utility>

#include "config/gbk.h"
#include "config/profile.h"

namespace tovrek::config {

ConfigFile::ConfigFile(FilePath file, FileStore& store) : file_(std::move(file)), store_(store) {}

std::string ConfigFile::ReadSetting(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  const ReadResult read = store_.ReadAll(file_, kMaxFileBytes);
  if (read.status == ReadStatus::Ok) {
    if (auto value = FindProfileValue(read.bytes, section, key)) return std::move(*value);
  }
  return std::string(GbkPrefix(defaultValue, kMaxValueBytes));
}

bool ConfigFile::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
  const Entry entry{section, key, value};
  return WriteSettings(std::span(&entry, 1));
}

bool ConfigFile::WriteSettings(std::span<const Entry> entries) {
  const ReadResult read = store_.ReadAll(file_, kMaxFileBytes);
  if (read.status == ReadStatus::Failed) return false;
  const bool existed = read.status == ReadStatus::Ok;
  std::string updated = read.bytes;
  for (const Entry& entry : entries) updated = SetProfileValue(updated, entry.section, entry.key, entry.value);
  if (existed && updated == read.bytes) return true;  // already stored: leave the file alone
  if (updated.size() > kMaxFileBytes) return false;   // it could not be read back
  return store_.ReplaceAtomically(file_, updated);
}

bool ConfigFile::RemoveSection(std::string_view section) {
  const ReadResult read = store_.ReadAll(file_, kMaxFileBytes);
  if (read.status == ReadStatus::Missing) return true;
  if (read.status == ReadStatus::Failed) return false;
  const std::string updated = RemoveProfileSection(read.bytes, section);
  if (updated == read.bytes) return true;
  return store_.ReplaceAtomically(file_, updated);
}

}  // namespace tovrek::config
