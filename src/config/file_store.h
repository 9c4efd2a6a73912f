// The seam between the configuration file and the file system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrek::config {

// A file's path in the platform's own form: UTF-16 on Windows, bytes elsewhere. (A plain string: the
// standard filesystem library would add most of a megabyte to the statically linked exe.)
#ifdef _WIN32
using FilePath = std::wstring;
#else
using FilePath = std::string;
#endif

enum class ReadStatus {
  Ok,       // bytes holds the whole file
  Missing,  // no file at the path
  Failed,   // the file exists but could not be read, or is larger than the limit asked for
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
};

class FileStore {
 public:
  virtual ~FileStore() = default;

  // Reads the whole file, refusing (Failed) a file of more than `maxBytes` bytes.
  virtual ReadResult ReadAll(const FilePath& file, std::size_t maxBytes) = 0;

  // Replaces the file (or creates it) with `bytes` so that it holds either the old or the
  // new content, never a mixture: the bytes go to a temporary file in the same folder, which
  // is flushed to disk and then renamed over the file. On failure the old file is left as it
  // was, the temporary file is removed, and the result is false.
  virtual bool ReplaceAtomically(const FilePath& file, std::string_view bytes) = 0;

  // Adds `bytes` at the end of the file (creating it when missing) with one write, flushed to disk: a reader
  // finds the file as it was or with all of them. False when the file could not be opened or written.
  virtual bool Append(const FilePath& file, std::string_view bytes) = 0;
};

}  // namespace tovrek::config
