// ConfigFile: reads and writes single keys of "配置.ini".
//
// Every call reads the whole file and, for a write, replaces it whole; nothing is held open and
// nothing is cached, so each call is complete in itself. All texts are the file's own bytes
// (code page 936); converting from and to the program's texts is the caller's business.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "config/file_store.h"

namespace tovrek::config {

class ConfigFile {
 public:
  // The file holds three sections and a dozen short keys; a file larger than this was not
  // written by the program and is neither read nor rewritten, so memory stays bounded.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  ConfigFile(FilePath file, FileStore& store);

  // The value of `key` in `section`, or `defaultValue` when the file, the section or the key
  // is missing or the file cannot be read. The result is at most 255 bytes; a longer default
  // is cut the same way as a stored value.
  std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) const;

  // Stores `value` under `key` in `section`, creating the file, the section and the key as
  // needed. Returns true when the file holds the value afterwards. A file that exists but
  // cannot be read (or is over kMaxFileBytes) is left untouched and the write fails, rather
  // than replacing its content with the one key.
  bool WriteSetting(std::string_view section, std::string_view key, std::string_view value);

  // Stores several keys, in order, with one replacement of the file: a window that saves its
  // values on close never leaves a file holding only some of them. Same rules as WriteSetting.
  struct Entry {
    std::string_view section;
    std::string_view key;
    std::string_view value;
  };
  bool WriteSettings(std::span<const Entry> entries);

  // Removes `section` with all its keys; true when the file holds no such section afterwards (a missing file
  // holds none and is not created).
  bool RemoveSection(std::string_view section);
  const FilePath& Path() const { return file_; }

 private:
  FilePath file_;
  FileStore& store_;
};

}  // namespace tovrek::config
