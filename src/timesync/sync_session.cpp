#include "timesync/sync_session.h"

#include <algorithm>

#include <limits>

#include "timesync/daytime_reply.h"
#include "timesync/ntp_reply.h"
#include "timesync/sync_report.h"
#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {
namespace {

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// SplitMix64: each connection's nonce from the seed and its id.
uint64_t Mix(uint64_t value) {
  value += 0x9E37'79B9'7F4A'7C15u;
  value = (value ^ (value >> 30)) * 0xBF58'476D'1CE4'E5B9u;
  value = (value ^ (value >> 27)) * 0x94D0'49BB'1331'11EBu;
  return value ^ (value >> 31);
}

}  // namespace

system::UtcTime TimeToSet(const SetClockAction& action, uint64_t nowMs) {
  const uint64_t elapsed = nowMs > action.arrivalMs ? nowMs - action.arrivalMs : 0;
  return AddMilliseconds(action.named, static_cast<int64_t>(elapsed));
}

SyncSession::SyncSession(SessionTimings timings, uint64_t nonceSeed) : timings_(timings), nonceSeed_(nonceSeed) {}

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
  unusableAnswers_ = 0;
  details_.clear();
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
  server.connectAtMs = server.connectedAtMs = 0;
  server.nonce = Mix(nonceSeed_ ^ Mix(server.connection));
  actions.push_back(
      ResolveAction{server.connection, server.address.host, server.address.port, server.address.protocol});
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
  if (server.nextAskAtMs != kNever) server.nextAskAtMs = std::max(server.nextAskAtMs, nowMs + timings_.retrySpacingMs);
}

void SyncSession::Reject(Server& server, std::string_view reason, uint64_t nowMs, Actions& actions) {
  ++unusableAnswers_;
  lastUnusableServer_ = ServerName(server.address);
  lastUnusableReason_ = reason;
  Fail(server, nowMs, actions);
}

void SyncSession::ShowDetails(std::string text, Actions& actions) {
  details_ = text;
  actions.push_back(ShowDetailsAction{std::move(text)});
}

void SyncSession::Advance(uint64_t nowMs, Actions& actions) {
  if (state_ != SessionState::Synchronising) return;
  if (nowMs >= giveUpAtMs_) {
    Finish(SessionState::Failed, kFailureText, nowMs, actions);
    ShowDetails(unusableAnswers_ > 0
                    ? UnusableAnswersDetails(unusableAnswers_, lastUnusableServer_, lastUnusableReason_)
                    : NoAnswerDetails(servers_.size()),
                actions);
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
    server->connectAtMs = nowMs;
    actions.push_back(ConnectAction{
        id, server->address.protocol == TimeProtocol::Ntp ? MakeNtpRequest(server->nonce) : std::string()});
  }
  Advance(nowMs, actions);
  return actions;
}

Actions SyncSession::OnConnected(ConnectionId id, uint64_t nowMs) {
  Actions actions;
  if (Server* server = Find(id); server && server->phase == Phase::Connecting) {
    server->phase = Phase::Reading;
    server->connectedAtMs = nowMs;
  }
  Advance(nowMs, actions);
  return actions;
}

Actions SyncSession::OnData(ConnectionId id, std::string_view bytes, uint64_t nowMs) {
  Actions actions;
  Server* server = Find(id);
  if (server && server->phase != Phase::Resolving && server->address.protocol == TimeProtocol::Ntp) {
    JudgeNtp(*server, bytes, nowMs, actions);
  } else if (server && server->phase != Phase::Resolving) {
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
    if (server.received.empty())
      Fail(server, nowMs, actions);
    else
      Reject(server, ReportsUnhealthy(server.received) ? kUnhealthyReason : kMalformedReason, nowMs, actions);
    return;
  }
  // The connection's handshake is one round trip.
  const uint64_t roundTrip = server.connectedAtMs >= server.connectAtMs && server.connectedAtMs != 0
                                 ? server.connectedAtMs - server.connectAtMs
                                 : 0;
  Take(server, *named, server.markerArrivalMs.value_or(nowMs), roundTrip, actions);
}

void SyncSession::JudgeNtp(Server& server, std::string_view datagram, uint64_t nowMs, Actions& actions) {
  const NtpReply reply = CheckNtpReply(datagram, server.nonce);
  switch (reply.verdict) {
    case NtpVerdict::Usable: {
      const NtpMeasurement measured = MeasureNtpReply(reply, server.connectAtMs, nowMs);
      Take(server, measured.serverTimeAtReceipt, nowMs, measured.roundTripMs, actions);
      break;
    }
    case NtpVerdict::NotOurs:
      break;  // not an answer to this request: the real one may still come
    case NtpVerdict::KissOfDeath:
      server.nextAskAtMs = kNever;
      Reject(server, kStopAskingReason, nowMs, actions);
      break;
    case NtpVerdict::Unsynchronised:
    case NtpVerdict::BadStratum:
      Reject(server, kUnhealthyReason, nowMs, actions);
      break;
    case NtpVerdict::TooShort:
    case NtpVerdict::NotServer:
    case NtpVerdict::NoTransmitTime:
      Reject(server, kMalformedReason, nowMs, actions);
      break;
  }
}

void SyncSession::Take(Server& server, const system::UtcTime& named, uint64_t arrivalMs, uint64_t roundTripMs,
                       Actions& actions) {
  takenServer_ = ServerName(server.address);
  takenRoundTripMs_ = roundTripMs;
  CloseAll(actions);
  state_ = SessionState::Setting;
  actions.push_back(SetClockAction{named, arrivalMs});
}

Actions SyncSession::OnClockSet(const ClockChange& change, uint64_t nowMs) {
  Actions actions;
  if (state_ != SessionState::Setting) return actions;
  const int64_t offset = change.offsetMs;
  switch (change.step) {
    case ClockChange::Step::NotNeeded:
      Finish(SessionState::Done, kSuccessText, nowMs, actions);
      ShowDetails(AlreadyRightDetails(takenServer_, offset), actions);
      return actions;
    case ClockChange::Step::Declined:
      Finish(SessionState::Declined, kDeclinedText, nowMs, actions);
      ShowDetails(DeclinedDetails(takenServer_, offset), actions);
      return actions;
    case ClockChange::Step::Set:
      break;
  }
  switch (change.result) {
    case system::ClockSetResult::Set:
      Finish(SessionState::Done, kSuccessText, nowMs, actions);
      ShowDetails(CorrectedDetails(takenServer_, offset, takenRoundTripMs_), actions);
      actions.push_back(ShowLocalTimeAction{});
      break;
    case system::ClockSetResult::NotPermitted:
      Finish(SessionState::Refused, kNotPermittedText, nowMs, actions);
      ShowDetails(RefusedDetails(takenServer_, offset, change.systemWords), actions);
      break;
    case system::ClockSetResult::Failed:
      Finish(SessionState::Refused, kSetFailedText, nowMs, actions);
      ShowDetails(RefusedDetails(takenServer_, offset, change.systemWords), actions);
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
    case SessionState::Declined:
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
    case SessionState::Declined:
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
