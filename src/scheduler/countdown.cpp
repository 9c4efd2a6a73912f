#include "scheduler/countdown.h"

namespace tovrek::scheduler {
namespace {

constexpr int64_t kSecondMs = 1000;

int64_t Difference(uint64_t later, uint64_t earlier) { return static_cast<int64_t>(later - earlier); }

// Milliseconds to whole seconds, to the nearest (a half rounds up).
int64_t RoundToSeconds(int64_t ms) {
  const int64_t shifted = ms + kSecondMs / 2;
  const int64_t q = shifted / kSecondMs;
  return (shifted % kSecondMs < 0) ? q - 1 : q;  // floor division
}

}  // namespace

void Countdown::Arm(TickTime now, int64_t leftMs, bool powerAction, bool warningOn, bool daily) {
  if (leftMs < 0) leftMs = 0;
  running_ = true;
  daily_ = daily;
  powerAction_ = powerAction;
  warningOn_ = warningOn;
  warningDue_ = powerAction && warningOn && leftMs > kWarningSeconds * kSecondMs;
  dueMs_ = now.monotonicMs + static_cast<uint64_t>(leftMs);
  previous_ = now;
}

void Countdown::Cancel() { running_ = false; }

Countdown::Tick Countdown::OnTick(TickTime now) {
  Tick tick;
  if (!running_) return tick;

  const int64_t slept = Difference(now.monotonicMs, previous_.monotonicMs) - Difference(now.awakeMs, previous_.awakeMs);
  previous_ = now;

  const bool wokenPastDue = slept >= kSleepGapMs && Difference(now.monotonicMs, dueMs_) > kOverdueMs;
  if (daily_ && wokenPastDue) {
    running_ = false;
    tick.missed = true;
    return tick;
  }
  if (powerAction_ && wokenPastDue) {
    // Woken past the due instant: give the user the time to see it coming.
    dueMs_ = now.monotonicMs + static_cast<uint64_t>(kGraceAfterWakeSeconds) * kSecondMs;
    tick.secondsLeft = kGraceAfterWakeSeconds;
    tick.openWarning = warningOn_;
    warningDue_ = false;
    return tick;
  }

  const int64_t leftMs = Difference(dueMs_, now.monotonicMs);
  if (leftMs <= kDueToleranceMs) {
    running_ = false;
    tick.dispatch = true;
    return tick;
  }
  const int64_t roundedLeft = RoundToSeconds(leftMs);
  tick.secondsLeft = roundedLeft > 0 ? roundedLeft : 1;
  if (leftMs < kAimWindowMs) tick.aimInMs = leftMs;
  if (warningDue_ && *tick.secondsLeft <= kWarningSeconds) {
    warningDue_ = false;
    tick.openWarning = true;
  }
  return tick;
}

int64_t Countdown::SecondsLeftAt(TickTime now) const {
  if (!running_) return 0;
  const int64_t leftMs = Difference(dueMs_, now.monotonicMs);
  if (leftMs <= 0) return 0;
  const int64_t rounded = RoundToSeconds(leftMs);
  return rounded > 0 ? rounded : 1;
}

}  // namespace tovrek::scheduler
