#include "timesync/sync_session.h"

#include <algorithm>

#include "timesync/daytime_reply.h"
#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {

system::UtcTime TimeToSet(const SetClockAction& action, uint64_t nowMs) {
  const uint64_t elapsed = nowMs > action.arrivalMs ? nowMs - action.arrivalMs : 0;
  return AddMilliseconds(action.named, static_cast<int64_t>(elapsed));
}

SyncSession::SyncSession(SessionTimings timings) : timings_(timings) {}

SyncSession::Server* SyncSession::Find(ConnectionId id) {
  if (state_ != SessionState::Synchronising || id == 0) return nullptr;
  for (Server& server : servers_)
    if (server.connection == id && server.phase != Phase::Waiting) return &server;
  return nullptr;
}

Actions SyncSession::Start(const std::vector<ServerAddress>& servers, uint64_t nowMs) {
  Actions actions;
  if (state_ == SessionState::Closed) return actions;
  const bool sameServers = servers_.size() == servers.size() &&
                           std::equal(servers_.begin(), servers_.end(), servers.begin(),
                                      [](const Server& s, const ServerAddress& a) { return s.address == a; });
  if (!sameServers) {
    CloseAll(actions);
    servers_.clear();
    for (const ServerAddress& address : servers) servers_.push_back(Server{address});
  }
  state_ = SessionState::Synchronising;
  giveUpAtMs_ = nowMs + timings_.giveUpAfterMs;
  Advance(nowMs, actions);
  actions.push_back(ShowStatusAction{std::string(kSynchronisingText)});
  return actions;
}

void SyncSession::Ask(Server& server, uint64_t nowMs, Actions& actions) {
  server.phase = Phase::Resolving;
  server.connection = ++lastConnection_;
  server.askedAtMs = nowMs;
  server.nextAskAtMs = nowMs + timings_.retrySpacingMs;
  server.received.clear();
  server.markerArrivalMs.reset();
  actions.push_back(ResolveAction{server.connection, server.address.host, server.address.port});
}

void SyncSession::CloseConnection(Server& server, Actions& actions) {
  if (server.phase == Phase::Waiting) return;
  actions.push_back(CloseAction{server.connection});
  server.phase = Phase::Waiting;
  server.received.clear();
  server.received.shrink_to_fit();
}

void SyncSession::CloseAll(Actions& actions) {
  for (Server& server : servers_) CloseConnection(server, actions);
}

void SyncSession::Fail(Server& server, uint64_t nowMs, Actions& actions) {
  CloseConnection(server, actions);
  server.nextAskAtMs = std::max(server.nextAskAtMs, nowMs + timings_.retrySpacingMs);
}

void SyncSession::Advance(uint64_t nowMs, Actions& actions) {
  if (state_ != SessionState::Synchronising) return;
  if (nowMs >= giveUpAtMs_) {
    Finish(SessionState::Failed, kFailureText, nowMs, actions);
    return;
  }
  for (Server& server : servers_) {
    if (server.phase != Phase::Waiting && nowMs - server.askedAtMs >= timings_.connectionLimitMs)
      Fail(server, nowMs, actions);
    if (server.phase == Phase::Waiting && nowMs >= server.nextAskAtMs) Ask(server, nowMs, actions);
  }
}

void SyncSession::Finish(SessionState outcome, std::string_view text, uint64_t nowMs, Actions& actions) {
  CloseAll(actions);
  state_ = outcome;
  closeAtMs_ = nowMs + timings_.closeAfterMs;
  actions.push_back(ShowStatusAction{std::string(text)});
}

Actions SyncSession::OnResolved(ConnectionId id, uint64_t nowMs) {
  Actions actions;
  if (Server* server = Find(id); server && server->phase == Phase::Resolving) {
    server->phase = Phase::Connecting;
    actions.push_back(ConnectAction{id});
  }
  Advance(nowMs, actions);
  return actions;
}

Actions SyncSession::OnConnected(ConnectionId id, uint64_t nowMs) {
  Actions actions;
  if (Server* server = Find(id); server && server->phase == Phase::Connecting) server->phase = Phase::Reading;
  Advance(nowMs, actions);
  return actions;
}

Actions SyncSession::OnData(ConnectionId id, std::string_view bytes, uint64_t nowMs) {
  Actions actions;
  if (Server* server = Find(id); server && server->phase != Phase::Resolving) {
    server->phase = Phase::Reading;
    // Never more than the bound is kept, however much a server sends at once.
    const std::size_t room = kMaxReplyBytes - server->received.size();
    server->received.append(bytes.substr(0, room));
    if (!server->markerArrivalMs && server->received.find('*') != std::string::npos) server->markerArrivalMs = nowMs;
    switch (CheckReplyProgress(server->received)) {
      case ReplyProgress::Complete:
        Judge(*server, nowMs, actions);
        break;
      case ReplyProgress::TooLong:
        Fail(*server, nowMs, actions);
        break;
      case ReplyProgress::Incomplete:
        break;
    }
  }
  Advance(nowMs, actions);
  return actions;
}

Actions SyncSession::OnClosed(ConnectionId id, uint64_t nowMs) {
  Actions actions;
  if (Server* server = Find(id)) Judge(*server, nowMs, actions);
  Advance(nowMs, actions);
  return actions;
}

Actions SyncSession::OnError(ConnectionId id, uint64_t nowMs) {
  Actions actions;
  if (Server* server = Find(id)) Fail(*server, nowMs, actions);
  Advance(nowMs, actions);
  return actions;
}

void SyncSession::Judge(Server& server, uint64_t nowMs, Actions& actions) {
  const std::optional<system::UtcTime> named = ParseDaytimeReply(server.received);
  if (!named) {
    Fail(server, nowMs, actions);
    return;
  }
  const uint64_t arrivalMs = server.markerArrivalMs.value_or(nowMs);
  CloseAll(actions);
  state_ = SessionState::Setting;
  actions.push_back(SetClockAction{*named, arrivalMs});
}

Actions SyncSession::OnClockSet(system::ClockSetResult result, uint64_t nowMs) {
  Actions actions;
  if (state_ != SessionState::Setting) return actions;
  switch (result) {
    case system::ClockSetResult::Set:
      Finish(SessionState::Done, kSuccessText, nowMs, actions);
      actions.push_back(ShowLocalTimeAction{});
      break;
    case system::ClockSetResult::NotPermitted:
      Finish(SessionState::Refused, kNotPermittedText, nowMs, actions);
      break;
    case system::ClockSetResult::Failed:
      Finish(SessionState::Refused, kSetFailedText, nowMs, actions);
      break;
  }
  return actions;
}

Actions SyncSession::OnTick(uint64_t nowMs) {
  Actions actions;
  switch (state_) {
    case SessionState::Synchronising:
      Advance(nowMs, actions);
      break;
    case SessionState::Done:
    case SessionState::Failed:
    case SessionState::Refused:
      if (nowMs >= closeAtMs_) {
        state_ = SessionState::Closed;
        actions.push_back(CloseWindowAction{});
      }
      break;
    default:
      break;
  }
  return actions;
}

Actions SyncSession::OnCloseRequested() {
  Actions actions;
  if (state_ == SessionState::Closed) return actions;
  CloseAll(actions);
  state_ = SessionState::Closed;
  actions.push_back(CloseWindowAction{});
  return actions;
}

std::optional<uint64_t> SyncSession::NextWakeMs() const {
  switch (state_) {
    case SessionState::Synchronising: {
      uint64_t wake = giveUpAtMs_;
      for (const Server& server : servers_)
        wake = std::min(
            wake, server.phase == Phase::Waiting ? server.nextAskAtMs : server.askedAtMs + timings_.connectionLimitMs);
      return wake;
    }
    case SessionState::Done:
    case SessionState::Failed:
    case SessionState::Refused:
      return closeAtMs_;
    default:
      return std::nullopt;
  }
}

std::size_t SyncSession::OpenConnections() const {
  return static_cast<std::size_t>(
      std::count_if(servers_.begin(), servers_.end(), [](const Server& s) { return s.phase != Phase::Waiting; }));
}

std::size_t SyncSession::HeldReplyBytes() const {
  std::size_t most = 0;
  for (const Server& server : servers_) most = std::max(most, server.received.size());
  return most;
}

}  // namespace tovrek::timesync
