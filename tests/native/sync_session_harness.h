#pragma once
// A clock synchronisation session driven by hand in the core's tests: the clock, the servers' connections and
// every action the session returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "timesync/sync_session.h"

namespace tovrek::timesync::session_testing {

class Harness {
 public:
  explicit Harness(int serverCount = 3) {
    for (int i = 0; i < serverCount; ++i) servers.push_back({std::string("s").append(std::to_string(i)), 13});
  }

  SyncSession session;
  std::vector<ServerAddress> servers;
  uint64_t now = 1'000'000;
  std::vector<Action> all;                             // every action, in order
  std::map<std::string, ConnectionId> latest;          // the newest connection of each host
  std::map<ConnectionId, bool> open;                   // connections asked for, and whether still open
  std::vector<std::pair<uint64_t, std::string>> asks;  // (time, host) of every lookup asked for

  void Take(const Actions& actions) {
    for (const Action& action : actions) {
      all.push_back(action);
      if (auto* resolve = std::get_if<ResolveAction>(&action)) {
        EXPECT_FALSE(open.contains(resolve->id)) << "connection ids are never reused";
        latest[resolve->host] = resolve->id;
        open[resolve->id] = true;
        asks.emplace_back(now, resolve->host);
      } else if (auto* close = std::get_if<CloseAction>(&action)) {
        EXPECT_TRUE(open[close->id]) << "closed twice or never opened: " << close->id;
        open[close->id] = false;
      }
    }
  }
  void Press() { Take(session.Start(servers, now)); }
  ConnectionId Id(int server) { return latest.at(servers[server].host); }
  bool IsOpen(int server) { return open[Id(server)]; }
  // The server's lookup and connection succeed.
  void Connect(int server) {
    Take(session.OnResolved(Id(server), now));
    Take(session.OnConnected(Id(server), now));
  }
  void Send(int server, std::string_view bytes) { Take(session.OnData(Id(server), bytes, now)); }
  void Answer(int server, std::string_view reply) {
    Connect(server);
    Send(server, reply);
  }
  // Time passes; the window ticks at every moment the session asked to be woken, and at whole seconds.
  void RunUntil(uint64_t until) {
    while (true) {
      uint64_t next = (now / 1000 + 1) * 1000;
      if (auto wake = session.NextWakeMs(); wake && *wake > now) next = std::min(next, *wake);
      if (next > until) break;
      now = next;
      Take(session.OnTick(now));
    }
    now = until;
  }
  template <typename T>
  std::vector<T> Of() const {
    std::vector<T> found;
    for (const Action& action : all)
      if (auto* a = std::get_if<T>(&action)) found.push_back(*a);
    return found;
  }
  std::string LastStatus() const {
    auto statuses = Of<ShowStatusAction>();
    return statuses.empty() ? "" : statuses.back().text;
  }
  std::string LastDetails() const {
    auto details = Of<ShowDetailsAction>();
    return details.empty() ? "" : details.back().text;
  }
  int ClosesWindow() const { return static_cast<int>(Of<CloseWindowAction>().size()); }
  int AsksOf(int server) const {
    int count = 0;
    for (const auto& ask : asks) count += ask.second == servers[server].host;
    return count;
  }
  std::vector<uint64_t> AskTimes(int server) const {
    std::vector<uint64_t> times;
    for (const auto& ask : asks)
      if (ask.second == servers[server].host) times.push_back(ask.first);
    return times;
  }
  std::size_t StillOpen() const {
    std::size_t count = 0;
    for (const auto& [id, isOpen] : open) count += isOpen;
    return count;
  }
};

}  // namespace tovrek::timesync::session_testing
