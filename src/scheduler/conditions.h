#pragma once
// A task that waits for something rather than a clock ("条件触发"): nobody at the keyboard or mouse for some
// minutes, every process of a program ended, the network or the processors quiet for some minutes. Each
// condition is a small rule fed with readings of the system, each taken with the tick counters' time; it says
// whether the condition holds and what the views show of it ("等待：无人操作 12/30 分钟").
//
// Readings come about once a second while such a task waits. A sleep of the machine between two readings
// (the tick counters' gap, as the countdown tells it) starts the waiting afresh from the wake: the minutes the
// machine slept are neither minutes nobody touched it nor minutes of a quiet network.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scheduler/countdown.h"
#include "system/condition_samples.h"

namespace tovrek::scheduler {

enum class ConditionKind { Idle, ProgramEnd, NetIdle, CpuIdle };

// The conditions in the order of the task panel's list, and their names there.
inline constexpr ConditionKind kConditionKinds[] = {ConditionKind::Idle, ConditionKind::ProgramEnd,
                                                    ConditionKind::NetIdle, ConditionKind::CpuIdle};
std::string_view ConditionName(ConditionKind kind);  // "无人操作", "程序结束", "网络空闲", "CPU空闲"

inline constexpr int kMinConditionMinutes = 1;
inline constexpr int kMaxConditionMinutes = 1440;
inline constexpr int kMaxNetLimitKbps = 1'000'000;  // the traffic limit, 1 KB/s to this
inline constexpr int kMaxCpuLimitPercent = 99;      // the processor limit, 1 % to this
inline constexpr int kDefaultIdleMinutes = 30;
inline constexpr int kDefaultQuietMinutes = 3;  // the network's and the processors'
inline constexpr int kDefaultNetLimitKbps = 10;
inline constexpr int kDefaultCpuLimitPercent = 10;

struct Condition {
  ConditionKind kind = ConditionKind::Idle;
  int minutes = kDefaultIdleMinutes;  // Idle: minutes without input; NetIdle, CpuIdle: minutes below the limit
  int limit = 0;                      // NetIdle: KB/s (1 KB = 1024 bytes); CpuIdle: percent; others: 0
  std::string program;                // ProgramEnd: the program's file name, "backup.exe" (UTF-8)
  friend bool operator==(const Condition&, const Condition&) = default;
};

// The condition with the defaults of its kind.
Condition DefaultCondition(ConditionKind kind);

// What is wrong with the condition, as the box or the command line tells it, or nothing: minutes outside 1 to
// 1440, a limit outside its range, a program name that is empty or could not name a program file (a path, a
// character no file name may hold, blanks or a dot at its end, over 255 characters).
std::optional<std::string> ConditionFault(const Condition& condition);

// A program's name as typed, made into the file name it is found by: blanks at the ends taken off, and ".exe"
// added to a name without any extension ("backup" -> "backup.exe").
std::string ProgramFileName(std::string_view typed);

// Whether a process's file name is the program's: equal in any letter case (ASCII letters; Windows folds the
// others too, which the Windows layer does for names it lists).
bool SameProgramName(std::string_view processName, std::string_view program);

// The condition in a few words, for the resumed note: "无人操作 30 分钟", "程序结束 backup.exe",
// "网络空闲 < 10 KB/s 3 分钟", "CPU空闲 < 10% 3 分钟".
std::string ConditionSummary(const Condition& condition);

// What a rule says after a reading.
struct ConditionState {
  bool held = false;
  std::string text;  // the views' line, "等待：…"
};

// "无人操作": no keyboard or mouse input for `minutes`. A reading is the 32-bit tick count (GetTickCount) and
// the tick count of the last input (GetLastInputInfo), both wrapping every 49.7 days; their difference modulo
// 2^32 is the time since the last input. A last input that reads later than the tick count (the two were read
// a moment apart) is an input just now.
class IdleRule {
 public:
  // `minuteMs`: how long a minute of the rule is (a test's short real wait takes a shorter one).
  explicit IdleRule(int minutes, uint32_t minuteMs = 60'000) : minutes_(minutes), minuteMs_(minuteMs) {}
  ConditionState Reading(TickTime at, uint32_t tickCount, uint32_t lastInputTick);
  ConditionState State() const;
  // When the next reading is due: nothing can change before the time idle reaches its next whole minute or the
  // limit, since without input the idle time grows as time passes (input meanwhile is found by that reading);
  // at least a second, at most a minute.
  uint32_t NextReadingMs() const;

 private:
  int minutes_;
  uint32_t minuteMs_;
  std::optional<TickTime> previous_;
  std::optional<uint32_t> wokeAt_;  // the tick count of the first reading after a sleep
  uint32_t idleMs_ = 0;
};

// "程序结束": every process of the program, as taken when the task was armed, has ended.
class ProgramEndRule {
 public:
  ProgramEndRule(std::string program, std::span<const uint32_t> processIds)
      : program_(std::move(program)), left_(processIds.begin(), processIds.end()) {}
  // A process ended; one not waited for (or told twice) changes nothing.
  ConditionState Ended(uint32_t processId);
  ConditionState State() const;
  size_t ProcessesLeft() const { return left_.size(); }

 private:
  std::string program_;
  std::set<uint32_t> left_;
};

// What the network and processor rules share: the minutes a reading stays below its limit. Each interval
// between two readings has a value (KB/s, percent); one below the limit lengthens the quiet run, one at or
// above it ends the run. A sleep between two readings starts afresh from the wake, with no interval across it.
class QuietRun {
 public:
  QuietRun(int minutes, int limit) : minutes_(minutes), limit_(limit) {}
  // The interval ending at `at`, with its value; nothing when the reading gave none.
  void Interval(TickTime from, TickTime at, std::optional<double> value);
  bool Held() const { return quietMs_ >= static_cast<uint64_t>(minutes_) * 60'000; }
  int QuietMinutes() const { return static_cast<int>(quietMs_ / 60'000); }
  std::optional<double> LastValue() const { return last_; }
  int Minutes() const { return minutes_; }
  int Limit() const { return limit_; }
  // True when the machine slept between `from` and `at`.
  static bool SleptBetween(TickTime from, TickTime at);

 private:
  int minutes_;
  int limit_;
  uint64_t quietMs_ = 0;
  std::optional<double> last_;
};

// "网络空闲": received plus sent bytes over all interfaces below `limit` KB/s for `minutes`. Each interface is
// followed by its id: one that appears counts from its second reading, one that goes is left out. A 32-bit
// counter that went down by wrapping past 4 GiB counts the bytes across the wrap; a counter that went down
// otherwise (reset: the interface came up again) counts what it shows since.
class NetIdleRule {
 public:
  NetIdleRule(int minutes, int limitKbps) : run_(minutes, limitKbps) {}
  // A reading of every interface; nothing when the counters could not be read (the run is left as it was).
  ConditionState Reading(TickTime at, const std::optional<std::vector<system::InterfaceCounter>>& counters);
  ConditionState State() const;

 private:
  QuietRun run_;
  std::optional<TickTime> previousAt_;
  std::vector<system::InterfaceCounter> previous_;
};

// "CPU空闲": total processor use below `limitPercent` % for `minutes`: busy time (kernel plus user, less
// idle) over the time that passed on all processors. Times that went down (counters reset) give no value.
class CpuIdleRule {
 public:
  CpuIdleRule(int minutes, int limitPercent) : run_(minutes, limitPercent) {}
  ConditionState Reading(TickTime at, const std::optional<system::ProcessorTimes>& times);
  ConditionState State() const;

 private:
  QuietRun run_;
  std::optional<TickTime> previousAt_;
  std::optional<system::ProcessorTimes> previous_;
};

// One reading of the system for whichever rule waits; the rule takes the part it needs.
struct ConditionReading {
  TickTime at;
  uint32_t tickCount = 0;                                         // Idle
  uint32_t lastInputTick = 0;                                     // Idle
  std::optional<std::vector<system::InterfaceCounter>> counters;  // NetIdle
  std::optional<system::ProcessorTimes> times;                    // CpuIdle
};

// The rule of a condition, made when its task is armed.
class ConditionWatch {
 public:
  // `processIds`: ProgramEnd's processes, taken at arming. `idleMinuteMs`: the length of Idle's minute.
  ConditionWatch(const Condition& condition, std::span<const uint32_t> processIds, uint32_t idleMinuteMs = 60'000);
  ConditionState Reading(const ConditionReading& reading);
  ConditionState Ended(uint32_t processId);
  ConditionState State() const;
  // Whether it takes readings each second (a program's end comes by itself).
  bool NeedsReadings() const { return !std::holds_alternative<ProgramEndRule>(rule_); }
  // When the next reading is due (nothing for a program's end): Idle's NextReadingMs; the traffic and the
  // processors every five seconds, each interval's average against the limit.
  std::optional<uint32_t> NextReadingMs() const;
  static constexpr uint32_t kQuietReadingMs = 5000;

 private:
  std::variant<IdleRule, ProgramEndRule, NetIdleRule, CpuIdleRule> rule_;
};

}  // namespace tovrek::scheduler
