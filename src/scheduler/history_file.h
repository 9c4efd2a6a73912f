#pragma once
// The task history's file, "任务记录.txt" beside "配置.ini" (so it moves to the user's own folder with it): one line
// for each end of a task (task_history.h), UTF-8 with a byte-order mark and CR LF, so that Notepad shows it as
// it is. Each end is added in one write; the file keeps its last kHistoryMaxLines lines: a line that would be
// one too many is added by replacing the file with its last lines, with the same atomic replacement as the
// settings file. A file that is not in this form (no byte-order mark, lone line feeds, bytes that are no UTF-8, a
// last line without its end, empty lines) is put into it at the next end, keeping what can be read of its lines.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_store.h"
#include "scheduler/task_history.h"

namespace tovrek::scheduler {

inline constexpr std::size_t kHistoryMaxLines = 1000;
// A larger file is not read (a thousand lines of this program's are well under it).
inline constexpr std::size_t kHistoryMaxBytes = 4 * 1024 * 1024;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a history file's bytes (UTF-8, without their ends), and whether the bytes are in the file's own
// form. Every line end counts (CR LF, a lone LF or CR); empty lines are left out; a sequence that is no UTF-8
// becomes U+FFFD.
struct HistoryText {
  std::vector<std::string> lines;
  bool wellFormed = false;
};
HistoryText ReadHistoryText(std::string_view bytes);
// The file's bytes for `lines`: the byte-order mark, then each line ended by CR LF.
std::string HistoryBytes(const std::vector<std::string>& lines);

struct HistoryRead {
  config::ReadStatus status = config::ReadStatus::Missing;
  std::vector<std::string> lines;  // with Ok: the last lines asked for, oldest first (none: an empty history)
};

class HistoryFile {
 public:
  HistoryFile(config::FilePath file, config::FileStore& store) : file_(std::move(file)), store_(store) {}

  // Adds `line` (one line, without its end). False when the file could not be written.
  bool Append(std::string_view line);
  // Puts `line` in place of the last line when that is `old` (a line written ahead of an action the system then
  // refused), in one replacement; else adds it.
  bool ReplaceLast(std::string_view old, std::string_view line);
  // The last `count` lines.
  HistoryRead Last(std::size_t count);

  const config::FilePath& Path() const { return file_; }

 private:
  bool Rewrite(std::vector<std::string> lines);

  config::FilePath file_;
  config::FileStore& store_;
};

// What the running task writes: each end as its line, and a file that cannot be written said once a run (the
// task goes on whatever the file does; a file that can be written again is written again).
class TaskHistory {
 public:
  TaskHistory(HistoryFile& file, const TimeZone& zone, std::function<void()> unwritable)
      : file_(file), zone_(zone), unwritable_(std::move(unwritable)) {}

  // The line of `end`, ended at `atUtcMs`. True when the file took it.
  bool Record(const TaskEnd& end, int64_t atUtcMs);
  // The line of `end` in place of the one Record wrote last, when that is still the file's last line (a power
  // request written ahead as carried out, then refused); else added as Record adds it.
  bool Amend(const TaskEnd& end, int64_t atUtcMs);

  HistoryFile& File() { return file_; }

 private:
  HistoryFile& file_;
  const TimeZone& zone_;
  std::function<void()> unwritable_;
  std::string lastWritten_;
  bool told_ = false;

  bool Written(bool written, const std::string& line);
};

}  // namespace tovrek::scheduler
