#pragma once
// The settings file's store kept in memory, for the tests of the settings file and of the windows that read it.
// A write replaces a file whole, as the real stores do; `failReplace` makes a write stop after the temporary file
// was written and before it was renamed over the file, which a real store reports as a failure with the old file
// intact; `unreadable` makes every read fail.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "config/file_store.h"

namespace tovrek::fakes {

class MemoryFileStore : public config::FileStore {
 public:
  config::ReadResult ReadAll(const config::FilePath& file, std::size_t maxBytes) override {
    ++reads;
    lastMaxBytes = maxBytes;
    if (unreadable) return {config::ReadStatus::Failed, {}};
    const auto found = files.find(file);
    if (found == files.end()) return {config::ReadStatus::Missing, {}};
    if (found->second.size() > maxBytes) return {config::ReadStatus::Failed, {}};
    return {config::ReadStatus::Ok, found->second};
  }

  bool ReplaceAtomically(const config::FilePath& file, std::string_view bytes) override {
    ++replaceAttempts;
    tempFiles[file] = std::string(bytes);  // the temporary file is written ...
    if (failReplace) {
      tempFiles.erase(file);  // ... and removed again when the rename fails
      return false;
    }
    files[file] = tempFiles[file];  // ... or renamed over the file in one step
    tempFiles.erase(file);
    return true;
  }

  // One write at the end of the file; `failAppend` refuses it, as a file that cannot be opened for writing is.
  bool Append(const config::FilePath& file, std::string_view bytes) override {
    ++appends;
    if (failAppend) return false;
    files[file] += bytes;
    return true;
  }

  std::map<config::FilePath, std::string> files;
  std::map<config::FilePath, std::string> tempFiles;
  bool failReplace = false;
  bool unreadable = false;
  bool failAppend = false;
  int appends = 0;
  int reads = 0;
  int replaceAttempts = 0;
  std::size_t lastMaxBytes = 0;
};

}  // namespace tovrek::fakes
