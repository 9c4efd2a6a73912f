// FileStore over POSIX files, for builds of the core outside Windows (tests and tools).
#pragma once

#ifndef _WIN32

#include "config/file_store.h"

namespace tovrek::config {

class PosixFileStore final : public FileStore {
 public:
  ReadResult ReadAll(const FilePath& file, std::size_t maxBytes) override;
  bool ReplaceAtomically(const FilePath& file, std::string_view bytes) override;
  bool Append(const FilePath& file, std::string_view bytes) override;
};

}  // namespace tovrek::config

#endif  // _WIN32
