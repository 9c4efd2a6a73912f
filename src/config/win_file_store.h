// FileStore over Windows files.
#pragma once

#include "config/file_store.h"

namespace tovrek::config {

// A replacement writes "<file>.<process id>.tmp" beside the file and renames it over the file. A file marked
// read-only is never replaced (the system refuses that rename, and so does this store wherever it runs).
class WinFileStore final : public FileStore {
 public:
  ReadResult ReadAll(const FilePath& file, std::size_t maxBytes) override;
  // First removes the temporary files of `file` that writes cut short left behind (their process ended
  // between writing one and renaming it); reads never look at them. One that a running write holds open is
  // left to it.
  bool ReplaceAtomically(const FilePath& file, std::string_view bytes) override;
  bool Append(const FilePath& file, std::string_view bytes) override;
};

}  // namespace tovrek::config
