#pragma once
// The armed task kept in "配置.ini", so that it survives the program's end and the machine's restart, and the
// rules for taking it up again at start: a task still ahead is armed again for the same instant; a task whose
// instant passed meanwhile is never carried out late, whatever it does: the user is told it was missed, and a
// daily task is armed for its next instant instead.
//
// The task has a section of its own, [Task], written whole in one write whenever a task is armed (and after
// each run of a daily task), and removed when the task ends or is cancelled, or when the task armed cannot be
// kept. Values are UTF-8 here; the Windows layer converts them to and from the file's code page.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scheduler/civil_time.h"
#include "scheduler/weekdays.h"
#include "system/local_time.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {

inline constexpr std::string_view kTaskSection = "Task";

// Keys of the [Task] section, in the order KeptTaskValues gives them.
namespace kept_key {
inline constexpr std::string_view kAction = "Action";      // "0".."9", the index of the action list
inline constexpr std::string_view kArgument = "Argument";  // program path, address or reminder text, quoted
inline constexpr std::string_view kDue = "Due";            // the due instant, UtcText: "2026-12-14T23:00:00Z"
inline constexpr std::string_view kMode = "Mode";          // kModeClock, kModeDelay, or kModeNone
inline constexpr std::string_view kDaily = "Daily";        // "1" or "0"
inline constexpr std::string_view kTime = "Time";          // "hh:mm:ss" in clock mode, empty in delay mode
inline constexpr std::string_view kDays = "Days";  // a repeating task's weekdays, "1,2,3,4,5"; missing: every day
}  // namespace kept_key

inline constexpr std::string_view kModeClock = "Clock";
inline constexpr std::string_view kModeDelay = "Delay";
inline constexpr std::string_view kModeNone = "None";  // no task kept

// The settings file gives back at most 255 bytes of a value, in its own code page (config::kMaxValueBytes).
// A character never takes more bytes there than in UTF-8, so an argument of at most this many UTF-8 bytes
// always reads back whole, and one the file cut short always reads back longer than this and is refused.
inline constexpr size_t kMaxArgumentBytes = 253;
// No kept instant is earlier than this (2000-01-01T00:00:00Z) ...
inline constexpr int64_t kEarliestDueUtc = 946'684'800;
// ... or further ahead of now than the furthest a task is armed for: tomorrow's last second and a week more (a
// repeating task's first chosen weekday), plus the hour a daylight-saving change can add.
inline constexpr int64_t kLongestDueAhead = 9 * 86400 + 3600;

struct KeptTask {
  system::TaskAction action = system::TaskAction::ShutDown;
  std::string argument;       // UTF-8
  int64_t dueUtc = 0;         // seconds since 1970-01-01 00:00:00 UTC
  bool clockTime = false;     // armed for a time of day rather than after a delay
  bool daily = false;         // a clock-time task that comes back on each of `days` at timeOfDay
  std::string timeOfDay;      // "hh:mm:ss", the chosen time of a clock-time task; empty for a delay
  Weekdays days = kEveryDay;  // the days a repeating task comes back on (kEveryDay for any other)
  friend bool operator==(const KeptTask&, const KeptTask&) = default;
};

// True when the task can be kept: written with KeptTaskValues, it reads back equal through ReadKeptTask at
// `nowUtc`. That is:
// - the action is 0..9, and a program or an address has a non-empty argument (the others may have any);
// - the argument is well-formed UTF-8 of at most kMaxArgumentBytes bytes, without a control character (C0,
//   DEL, C1) or a line or paragraph separator (U+2028, U+2029);
// - the due instant is from kEarliestDueUtc to nowUtc + kLongestDueAhead;
// - a clock-time task has a valid "hh:mm:ss" time of day, a delay task an empty one and is not daily;
// - the days are a valid set, and every day unless the task repeats.
// A task that cannot be kept still runs; it just does not outlive the program.
bool CanKeep(const KeptTask& task, int64_t nowUtc);

using KeptValues = std::vector<std::pair<std::string_view, std::string>>;

// What to write in the [Task] section when `task` is armed at `nowUtc`: its keys and values in the order of
// kept_key (kDays for a repeating task only) when it CanKeep, else none: such a task is not kept, and the section
// goes, so that neither a task that would not read back whole nor an older task it replaces is taken up at the
// next start. The argument is written between double quotes, which the file's reader takes off again, so blanks
// at either end and quotes of its own come back as they were.
KeptValues KeptTaskValues(const KeptTask& task, int64_t nowUtc);

// The task kept in the [Task] section, read at start. `value` gives a key's value as the file's reader gives
// it (converted to UTF-8, quotes taken off), or nullopt when the key is missing. Refused (nullopt): no task
// kept (kModeNone) and anything the program would not have written: a missing key; an action other than one
// digit 0..9; a due instant not exactly in UtcText's form or naming a date or time that does not exist; a mode
// other than kModeClock or kModeDelay; a daily flag other than "1" or "0"; days that ParseWeekdays refuses,
// or days for a task that does not repeat; and every task CanKeep refuses at `nowUtc`. A repeating task without
// kDays (as earlier versions wrote it) comes back every day.
std::optional<KeptTask> ReadKeptTask(const std::function<std::optional<std::string>(std::string_view key)>& value,
                                     int64_t nowUtc);

// The first instant strictly after `afterUtc` whose local time of day is `timeOfDay` ("hh:mm:ss") on one of
// `days`: on the local date of afterUtc if still ahead and one of the days, else on the next such local day. Each day's
// instant is zone.ToUtc of that date at that time, so across a daylight-saving change two days' instants are 23 or 25
// hours apart, a time the clocks skip comes out as ToUtc puts it (later by the hour skipped), and a time shown twice
// counts once, at its first showing. nullopt for a time of day that is not a valid "hh:mm:ss".
//
// It serves both moments of a daily task: at start, after a missed instant, with afterUtc the present; and
// after each run, with afterUtc the instant just served. In the second case the next instant is kept before
// the task is carried out (a restart or a shutdown ends the program), so that the next start finds the next
// instant rather than a missed one.
std::optional<int64_t> NextDailyInstant(std::string_view timeOfDay, int64_t afterUtc, const TimeZone& zone,
                                        Weekdays days = kEveryDay);

// What to do at start with the task read back.
struct StartDecision {
  enum class Kind {
    ArmAgain,       // its instant is still ahead: arm it again, for the same instant; the kept task stays
    MissedDropped,  // its instant passed: tell the user (MissedTaskText); the kept task goes
    MissedNextDay,  // a daily task whose instant passed: tell the user, keep and arm the next instant
  };
  Kind kind = Kind::MissedDropped;
  int64_t dueUtc = 0;        // ArmAgain, MissedNextDay: the instant to arm
  int64_t seconds = 0;       // ArmAgain, MissedNextDay: the count to arm, dueUtc - now, at least 1
  int64_t missedDueUtc = 0;  // MissedDropped, MissedNextDay: the instant that passed
  friend bool operator==(const StartDecision&, const StartDecision&) = default;
};

// The decision for `kept` (as ReadKeptTask gives it) at `nowUtc`. A task due later than now is armed again
// for its own instant: a delay does not start afresh from now. A task due now or earlier is missed, and a
// missed task is never carried out: a daily one moves on to NextDailyInstant(timeOfDay, nowUtc), any other is
// dropped. A repeating task's next instant is on one of its days.
StartDecision DecideAtStart(const KeptTask& kept, int64_t nowUtc, const TimeZone& zone);

// The text telling the user of a missed task, its local due time with the date zero-padded:
// "已错过 2026/12/14 23:00:00 的任务：关闭计算机".
std::string MissedTaskText(const system::LocalTime& due, std::string_view actionCaption);

}  // namespace tovrek::scheduler
