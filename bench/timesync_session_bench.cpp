// How fast and how exactly does the time window set the clock? Runs the synchronisation session over a
// simulated clock and network (no sockets, no waiting) and prints two tables:
//
// 1. From the press to the clock being set, with 14 configured servers of which 13 are silent or slow (they
//    answer after 5 s, past the connection's time limit) and one healthy server answers after an injected
//    delay. Next to it, what a client gets that restarts every connection once a second (a server then has
//    under one second to answer), and how many connections each asked for.
// 2. The error of the time handed to the clock setter when the set call comes an injected delay after the
//    reply's on-time marker arrived: the session adds the time elapsed on the monotonic clock; reading only
//    the reply's seconds loses the whole delay. With a tick counter that moves in 15.6 ms steps the added
//    time is off by at most one step.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "timesync/sync_session.h"
#include "timesync/utc_arithmetic.h"

namespace {

using namespace tovrek::timesync;
using tovrek::system::ClockSetResult;
using tovrek::system::UtcTime;

constexpr char kReply[] = "\n55490 10-10-21 06:30:00 00 0 0 150.0 UTC(NIST) * \n";
constexpr uint64_t kLookupMs = 5;
constexpr uint64_t kConnectMs = 10;
constexpr uint64_t kSlowAnswerMs = 5000;

struct Outcome {
  std::optional<uint64_t> setAfterMs;
  int connections = 0;
};

// One press against 14 servers; server 13 is healthy and answers `healthyDelayMs` after each ask, the even
// others are silent and the odd ones answer after kSlowAnswerMs.
Outcome RunSession(uint64_t healthyDelayMs) {
  enum class Kind { Resolved, Connected, Data };
  struct Event {
    uint64_t at;
    Kind kind;
    ConnectionId id;
    bool operator>(const Event& other) const { return at > other.at; }
  };
  std::priority_queue<Event, std::vector<Event>, std::greater<>> events;
  std::map<ConnectionId, int> serverOf;
  std::map<std::string, int> indexOf;
  std::vector<ServerAddress> servers;
  for (int i = 0; i < 14; ++i) {
    servers.push_back({std::string("s").append(std::to_string(i)), 13});
    indexOf[servers.back().host] = i;
  }
  SyncSession session;
  Outcome outcome;
  uint64_t now = 0;
  bool closed = false;
  auto take = [&](const Actions& actions) {
    for (const Action& action : actions) {
      if (auto* resolve = std::get_if<ResolveAction>(&action)) {
        ++outcome.connections;
        const int server = indexOf[resolve->host];
        serverOf[resolve->id] = server;
        events.push({now + kLookupMs, Kind::Resolved, resolve->id});
        if (server == 13)
          events.push({now + healthyDelayMs, Kind::Data, resolve->id});
        else if (server % 2 == 1)
          events.push({now + kSlowAnswerMs, Kind::Data, resolve->id});
      } else if (auto* connect = std::get_if<ConnectAction>(&action)) {
        events.push({now + kConnectMs - kLookupMs, Kind::Connected, connect->id});
      } else if (std::holds_alternative<SetClockAction>(action)) {
        if (!outcome.setAfterMs) outcome.setAfterMs = now;
        session.OnClockSet(ClockSetResult::Set, now);
      } else if (std::holds_alternative<CloseWindowAction>(action)) {
        closed = true;
      }
    }
  };
  take(session.Start(servers, now));
  while (!closed) {
    const std::optional<uint64_t> wake = session.NextWakeMs();
    if (!events.empty() && (!wake || events.top().at <= *wake)) {
      const Event event = events.top();
      events.pop();
      now = std::max(now, event.at);
      switch (event.kind) {
        case Kind::Resolved:
          take(session.OnResolved(event.id, now));
          break;
        case Kind::Connected:
          take(session.OnConnected(event.id, now));
          break;
        case Kind::Data:
          take(session.OnData(event.id, kReply, now));
          break;
      }
    } else if (wake) {
      now = std::max(now, *wake);
      take(session.OnTick(now));
    } else {
      break;
    }
  }
  return outcome;
}

// A client that restarts every connection each second for ten seconds (eleven passes): a server has under
// a second. With the answer before the first restart, only the first pass's connections were made.
Outcome RestartEverySecond(uint64_t healthyDelayMs) {
  if (healthyDelayMs < 1000) return {healthyDelayMs, 14};
  return {std::nullopt, 14 * 11};
}

std::string Ms(std::optional<uint64_t> ms) {
  return ms ? std::to_string(*ms) + " ms" : std::string("never (fails at 11 s)");
}

}  // namespace

int main() {
  std::printf("Press to clock set: 14 servers, 13 silent or slow, 1 healthy after a delay\n");
  std::printf("%-16s %-24s %-12s %-24s %-12s\n", "healthy delay", "this session", "connections", "restart every second",
              "connections");
  const auto started = std::chrono::steady_clock::now();
  int runs = 0;
  for (uint64_t delay : {50, 200, 800, 1200, 2500, 2999, 3500, 6000}) {
    const Outcome outcome = RunSession(delay);
    ++runs;
    const Outcome restarting = RestartEverySecond(delay);
    std::printf("%-16s %-24s %-12d %-24s %-12d\n", (std::to_string(delay) + " ms").c_str(),
                Ms(outcome.setAfterMs).c_str(), outcome.connections, Ms(restarting.setAfterMs).c_str(),
                restarting.connections);
  }
  // The session's own cost: whole attempts, simulated end to end.
  const int repeats = 2000;
  for (int i = 0; i < repeats; ++i) runs += RunSession(i % 2 ? 200 : 6000).connections > 0;
  const double microseconds =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
  std::printf("session processing: %.1f us per whole attempt (%d attempts)\n\n", microseconds / runs, runs);

  std::printf("Error of the time handed to the setter, by delay between the marker's arrival and the set call\n");
  std::printf("%-14s %-22s %-28s %-22s\n", "delay", "elapsed added (1 ms)", "elapsed added (15.6 ms tick)",
              "seconds field only");
  const UtcTime named{2010, 10, 21, 6, 30, 0, 0};
  std::mt19937_64 random(2010);
  for (uint64_t delay : {0, 16, 120, 480, 999, 1500, 3000}) {
    const int64_t truth = ToUnixMilliseconds(named) + static_cast<int64_t>(delay);
    // Exact millisecond clock.
    const int64_t fine = ToUnixMilliseconds(TimeToSet({named, 1'000'000}, 1'000'000 + delay)) - truth;
    // A tick counter in 15.625 ms steps, read at arrival and at the set call, with a random phase.
    int64_t worstCoarse = 0;
    for (int trial = 0; trial < 10000; ++trial) {
      const uint64_t phaseUs = random() % 15625;
      auto tick = [&](uint64_t atUs) { return (atUs + phaseUs) / 15625 * 15625 / 1000; };
      const uint64_t arrivalUs = 1'000'000'000;
      const int64_t handed = ToUnixMilliseconds(TimeToSet({named, tick(arrivalUs)}, tick(arrivalUs + delay * 1000)));
      worstCoarse = std::max<int64_t>(worstCoarse, std::llabs(handed - truth));
    }
    const int64_t secondsOnly = ToUnixMilliseconds(named) - truth;
    std::printf("%-14s %-22s %-28s %-22s\n", (std::to_string(delay) + " ms").c_str(),
                (std::to_string(fine) + " ms").c_str(),
                std::string("<= ").append(std::to_string(worstCoarse)).append(" ms").c_str(),
                (std::to_string(secondsOnly) + " ms").c_str());
  }
  return 0;
}
