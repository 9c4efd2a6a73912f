// How late is the task dispatched? A one-second Windows timer is never early but
// often late: each period ends on a clock interrupt (up to 15.6 ms after it is
// due), and expirations that pile up while the message loop is busy are merged
// into one WM_TIMER. This simulates such timers over long counts and compares
// the deadline countdown against plain tick counting (dispatch on tick n).
//
// The figures are reproducible: a fixed-seed mt19937_64, whose output the C++
// standard fixes, turned into uniform values by hand rather than through a
// library distribution.

#include "scheduler/countdown.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using tovrek::scheduler::Countdown;
using tovrek::scheduler::TickTime;

constexpr int64_t kPeriodUs = 1'000'000;
constexpr int64_t kInterruptUs = 15'600;  // the default clock interrupt period

struct Block {
  int64_t fromUs;   // the message loop is busy from here ...
  int64_t untilUs;  // ... to here; the timer expirations in between merge into one
};

struct Scenario {
  const char* name;
  int64_t count;
  std::vector<Block> blocks;  // in time order, relative to arming
};

struct Outcome {
  int64_t naiveLateMs;     // tick n against the due instant
  int64_t deadlineLateMs;  // the deadline countdown's dispatch against the due instant
  int64_t warningShown;    // seconds left shown by the tick that opened the warning
};

class Uniform {
 public:
  explicit Uniform(uint64_t seed) : engine_(seed) {}
  // A uniform value in [0, 1) from the top 53 bits.
  double Next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
};

// Expirations of a periodic timer armed at 0: each period is 1000 ms plus a
// uniform slack of up to one clock interrupt, measured from the last expiry.
// Delivery times: an expiry inside a busy block is delivered at its end, and all
// expiries of one block come as a single message.
std::vector<int64_t> DeliveredTicks(const Scenario& scenario, int64_t untilUs, uint64_t seed) {
  Uniform uniform(seed);
  std::vector<int64_t> delivered;
  size_t block = 0;
  int64_t expiry = 0;
  while (true) {
    expiry += kPeriodUs + static_cast<int64_t>(uniform.Next() * kInterruptUs);
    if (expiry > untilUs) break;
    while (block < scenario.blocks.size() && scenario.blocks[block].untilUs <= expiry) ++block;
    int64_t at = expiry;
    if (block < scenario.blocks.size() && scenario.blocks[block].fromUs <= expiry) {
      at = scenario.blocks[block].untilUs;
    }
    if (!delivered.empty() && delivered.back() == at) continue;  // merged
    delivered.push_back(at);
  }
  return delivered;
}

Outcome Simulate(const Scenario& scenario, uint64_t seed) {
  const uint64_t startMs = 10'000'000;  // uptime at arming
  const int64_t dueUs = scenario.count * kPeriodUs;
  // Enough timeline for tick counting, which needs n messages however late they are.
  const int64_t horizonUs = dueUs * 2 + 600 * kPeriodUs;
  const std::vector<int64_t> ticks = DeliveredTicks(scenario, horizonUs, seed);

  Outcome outcome{-1, -1, -1};
  const size_t naiveIndex = static_cast<size_t>(scenario.count - 1);  // the n-th message
  if (naiveIndex < ticks.size()) outcome.naiveLateMs = (ticks[naiveIndex] - dueUs) / 1000;

  // The deadline countdown, with the one-shot timer it asks for in its last second: that timer is late by up to
  // a clock interrupt too, and held back like the others while the loop is busy.
  Uniform aimSlack(seed ^ 0x5EEDULL);
  Countdown countdown;
  countdown.Arm(TickTime{startMs, startMs}, scenario.count * 1000, /*powerAction=*/true, /*warningOn=*/true);
  std::optional<int64_t> aimUs;
  size_t next = 0;
  while (countdown.IsRunning() && (next < ticks.size() || aimUs)) {
    int64_t atUs = 0;
    if (aimUs && (next >= ticks.size() || *aimUs <= ticks[next])) {
      atUs = *aimUs;
      aimUs.reset();
    } else {
      atUs = ticks[next++];
    }
    const uint64_t nowMs = startMs + static_cast<uint64_t>(atUs / 1000);  // a ms tick counter
    const Countdown::Tick tick = countdown.OnTick(TickTime{nowMs, nowMs});
    if (tick.openWarning && tick.secondsLeft) outcome.warningShown = *tick.secondsLeft;
    if (tick.dispatch) {
      outcome.deadlineLateMs = static_cast<int64_t>(nowMs - startMs) - dueUs / 1000;
      break;
    }
    if (tick.aimInMs) {
      int64_t firesUs = atUs + *tick.aimInMs * 1000 + static_cast<int64_t>(aimSlack.Next() * kInterruptUs);
      for (const Block& block : scenario.blocks)
        if (block.fromUs <= firesUs && firesUs < block.untilUs) firesUs = block.untilUs;
      aimUs = firesUs;
    }
  }
  return outcome;
}

// A block of `seconds` starting `at` seconds after arming.
Block BusyFor(double at, double seconds) {
  return {static_cast<int64_t>(at * kPeriodUs), static_cast<int64_t>((at + seconds) * kPeriodUs)};
}

// Short bursts of merged ticks: every `every` seconds the loop is busy `seconds`.
std::vector<Block> Bursts(int64_t count, double every, double seconds) {
  std::vector<Block> blocks;
  for (double at = every; at < static_cast<double>(count) * 2; at += every) blocks.push_back(BusyFor(at, seconds));
  return blocks;
}

struct Range {
  int64_t low = INT64_MAX;
  int64_t high = INT64_MIN;
  void Add(int64_t v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  std::string Text() const { return std::to_string(low) + ".." + std::to_string(high); }
};

}  // namespace

int main() {
  constexpr int64_t k299Minutes = 17940;
  constexpr int64_t k48Hours = 172799;
  const Scenario scenarios[] = {
      {"299 min, slack", k299Minutes, {}},
      {"299 min, slack + one merged burst (8 s busy)", k299Minutes, {BusyFor(3000.3, 8)}},
      {"299 min, slack + bursts (2.5 s busy every 10 min)", k299Minutes, Bursts(k299Minutes, 600.1, 2.5)},
      {"299 min, slack + one 20 s stall", k299Minutes, {BusyFor(9000.7, 20)}},
      {"299 min, slack + 20 s stall over the due instant", k299Minutes, {BusyFor(17935.0, 20)}},
      {"48 h, slack", k48Hours, {}},
      {"48 h, slack + bursts (2.5 s busy every 10 min)", k48Hours, Bursts(k48Hours, 600.1, 2.5)},
      {"48 h, slack + one 20 s stall", k48Hours, {BusyFor(100000.2, 20)}},
  };
  constexpr uint64_t kFirstSeed = 20100101;
  constexpr int kSeeds = 8;

  const auto started = std::chrono::steady_clock::now();
  std::printf("Dispatch lateness against the due instant (arming + (n + 1) s), in ms; negative = early.\n");
  std::printf("The deadline countdown aims a one-shot timer at the due instant in its last second.\n");
  std::printf("Timer: each period 1000 ms + U(0, 15.6) ms, expirations merged while the loop is busy.\n");
  std::printf("Each row: lowest .. highest over %d runs (mt19937_64 seeds %llu..%llu).\n\n", kSeeds,
              static_cast<unsigned long long>(kFirstSeed), static_cast<unsigned long long>(kFirstSeed + kSeeds - 1));
  std::printf("%-50s %7s  %-19s %-15s %s\n", "scenario", "count", "tick counting", "deadline", "warning at (s left)");
  for (const Scenario& scenario : scenarios) {
    Range naive, deadline, warning;
    for (int i = 0; i < kSeeds; ++i) {
      const Outcome o = Simulate(scenario, kFirstSeed + static_cast<uint64_t>(i));
      naive.Add(o.naiveLateMs);
      deadline.Add(o.deadlineLateMs);
      warning.Add(o.warningShown);
    }
    std::printf("%-50s %7lld  %-19s %-15s %s\n", scenario.name, static_cast<long long>(scenario.count),
                naive.Text().c_str(), deadline.Text().c_str(), warning.Text().c_str());
  }
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("\n(simulated in %.2f s)\n", elapsed);
  return 0;
}
