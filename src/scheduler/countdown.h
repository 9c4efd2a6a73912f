#pragma once

#include <cstdint>
#include <optional>

namespace tovrek::scheduler {

// Two readings of the tick counter taken together. The monotonic one keeps
// counting while the machine sleeps (GetTickCount64); the awake one does not
// (QueryUnbiasedInterruptTime, in ms). Their gap between two ticks tells a sleep
// apart from a message loop that was merely busy.
struct TickTime {
  uint64_t monotonicMs = 0;
  uint64_t awakeMs = 0;
};

// The running task's countdown, driven by a one-second timer but kept against a
// deadline rather than by counting ticks, so late or merged timer messages never
// push the task later.
//
// A countdown armed at t0 for d ms is due at t0 + d: a delay of n whole seconds
// with timely ticks shows n-1, n-2, ..., 1 and is dispatched on tick n, at the
// due instant itself. Each tick shows the time to the due instant rounded to the
// nearest second (1 at the least). A tick within kDueToleranceMs of the
// due instant, or after it, dispatches (once). A tick that finds less than
// kAimWindowMs left asks for one more tick aimed at the due instant, so the task
// is carried out at its instant rather than at whichever second tick comes
// nearest. The warning opens once, on the first tick showing 30 or less, for a
// power action armed with more than 30 seconds and the warning setting on.
//
// If the machine slept past the due instant, a power action is not carried out
// the moment it wakes: it is given 30 more seconds (that tick shows 30 and, with
// the warning setting on, opens the warning again). Any other action is
// dispatched at once, as is everything after a stall without sleep. A daily task is never carried out late
// after a sleep: woken past its due instant, it is missed (its next day is someone else's business).
class Countdown {
 public:
  // The awake clock must lag the monotonic one by this much between two ticks
  // for the gap to count as a sleep.
  static constexpr int64_t kSleepGapMs = 1000;
  // How late past the due instant a wake-up must be to earn the extra 30 seconds.
  static constexpr int64_t kOverdueMs = 1000;
  // Seconds a power action still waits after waking past its due instant.
  static constexpr int64_t kGraceAfterWakeSeconds = 30;
  // The warning opens when this many seconds or fewer are left.
  static constexpr int64_t kWarningSeconds = 30;
  // A tick this close to the due instant carries the task out: a timer may come
  // a clock interrupt early by the tick counter's reading.
  static constexpr int64_t kDueToleranceMs = 16;
  // With less than this left, the next tick is aimed at the due instant.
  static constexpr int64_t kAimWindowMs = 1500;

  // Starts (or restarts) the countdown: due `leftMs` after `now`.
  // warningOn: the warning setting equals 1.
  // daily: a task that comes back every day, missed rather than carried out when woken past its instant.
  void Arm(TickTime now, int64_t leftMs, bool powerAction, bool warningOn, bool daily = false);
  void Cancel();
  bool IsRunning() const { return running_; }

  struct Tick {
    std::optional<int64_t> secondsLeft;  // the label's value, when it is to be written
    bool openWarning = false;            // show the warning window now
    bool dispatch = false;               // carry the task out now; the countdown has stopped
    bool missed = false;                 // a daily task woken past its instant: not carried out; stopped
    std::optional<int64_t> aimInMs;      // tick once more after this many ms: then it is due
  };
  // One timer tick. A tick while not running returns an empty Tick.
  Tick OnTick(TickTime now);

  // The seconds left at `now`, rounded to the nearest (0 once due); 0 when not running.
  int64_t SecondsLeftAt(TickTime now) const;
  // The monotonic due instant (ms), moved on by a wake-up's 30 more seconds.
  uint64_t DueMs() const { return dueMs_; }

 private:
  bool running_ = false;
  bool powerAction_ = false;
  bool warningOn_ = false;
  bool daily_ = false;
  bool warningDue_ = false;  // the warning is still to open on reaching 30 s
  uint64_t dueMs_ = 0;       // monotonic due instant
  TickTime previous_;        // the arming or the last tick
};

}  // namespace tovrek::scheduler
