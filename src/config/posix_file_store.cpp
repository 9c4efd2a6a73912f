#ifndef _WIN32

#include "config/posix_file_store.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrek::config {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

ReadResult PosixFileStore::ReadAll(const FilePath& file, std::size_t maxBytes) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return {errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed, {}};

  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {ReadStatus::Failed, {}};
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return {ReadStatus::Failed, {}};

  // Read up to one byte past the limit, in case the file grew after fstat.
  std::string bytes;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return {ReadStatus::Failed, {}};
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > maxBytes) return {ReadStatus::Failed, {}};
  }
  return {ReadStatus::Ok, std::move(bytes)};
}

bool PosixFileStore::ReplaceAtomically(const FilePath& filePath, std::string_view bytes) {
  const std::filesystem::path file(filePath);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string name = file.filename().string();
  name.insert(0, 1, '.');
  name.append(".XXXXXX");
  std::string pattern = (folder / name).string();
  Descriptor fd(::mkstemp(pattern.data()));
  if (!fd.Valid()) return false;

  struct stat old {};
  const mode_t mode = ::stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  const bool written = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
  if (!fd.Close() || !written || ::rename(pattern.c_str(), file.c_str()) != 0) {
    ::unlink(pattern.c_str());
    return false;
  }

  // Make the rename itself durable; the new content is already in place if this fails.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
  return true;
}

bool PosixFileStore::Append(const FilePath& file, std::string_view bytes) {
  Descriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.Valid()) return false;
  const bool written = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
  return fd.Close() && written;
}

}  // namespace tovrek::config

#endif  // _WIN32
