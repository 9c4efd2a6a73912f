#pragma once
// How each task ended, as one line of the task history ("任务记录.txt"): when it ended (local time), what the task
// was (its action, its text or path, when it was due) and how it ended. For example:
//   2027-01-02 18:00:00  关闭计算机 18:00:00  已执行
//   2027-01-02 17:40:12  消息提醒 18:00:00 「该开会了」  已取消（任务面板）
//   2027-01-03 08:00:41  打开程序 2027-01-03 08:00:00 「C:\Tools\backup.exe」  失败：无法启动程序：C:\Tools\backup.exe
// The due time carries its date only when that differs from the line's own date.
#include <cstdint>
#include <string>

#include "scheduler/civil_time.h"
#include "scheduler/task_definition.h"

namespace tovrek::scheduler {

enum class TaskEnding {
  CarriedOut,        // "已执行"
  Failed,            // "失败：…", the system's refusal in words
  Cancelled,         // "已取消（…）", with where it was cancelled
  Replaced,          // "已取代（新任务：…）": a new task took its place
  Postponed,         // "已推迟（至 …）": moved to a later instant, which runs on
  MissedNotRunning,  // "已错过（程序未运行）": its instant passed while the program was not running
  MissedWokenLate,   // "已错过（唤醒过晚）": the machine slept through its instant
};

// Where a task was cancelled.
enum class CancelPlace {
  TaskPanel,    // the command column's "取消任务" beside the task panel
  Warning,      // the 30-second warning's "取消任务"
  CommandLine,  // "/cancel"
  Quit,         // the program was quit while a task not kept over a restart ran
};

struct TaskEnd {
  TaskEnding ending = TaskEnding::CarriedOut;
  TaskDefinition task;
  int64_t dueUtcMs = 0;                        // the instant it was due
  CancelPlace place = CancelPlace::TaskPanel;  // Cancelled
  int64_t postponedToUtcMs = 0;                // Postponed: the new instant
  std::string detail;  // Failed: the failure text; Replaced: the new task, "消息提醒 10:09:00"
  friend bool operator==(const TaskEnd&, const TaskEnd&) = default;
};

// The most of a task's text, or of a failure's, a line shows (in characters); a longer one ends in "…".
inline constexpr std::size_t kHistoryTextLimit = 80;
inline constexpr std::size_t kHistoryDetailLimit = 160;

// The line for `end`, ended at `atUtcMs` (UTF-8, without its line end). Always one line: tabs, line breaks and
// other control characters of a text become blanks.
std::string HistoryLine(const TaskEnd& end, int64_t atUtcMs, const TimeZone& zone);

// "已取消（警告窗口）" and the like: how the line says the task ended.
std::string EndingText(const TaskEnd& end, int64_t atUtcMs, const TimeZone& zone);

}  // namespace tovrek::scheduler
