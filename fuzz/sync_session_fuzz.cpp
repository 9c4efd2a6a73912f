// One clock synchronisation fed any sequence of events and bytes, at any pace: presses, lookups, connections,
// data, closes, errors, ticks and the close of the window, for connections it asked for or never did.
// Whatever comes, it
// - sets the clock only from a reply that reads as a healthy one with a real instant, and only from the bytes
//   received on that connection (for an NTP server: a datagram that passes every check against the request
//   the session made for that connection),
// - holds no more than kMaxReplyBytes of any reply,
// - connects and closes only connections it asked for and has not closed, and closes them all when it ends,
// - and, left to its timer, always comes to an end: the window closes within the attempt's time limits.
//
// Input: FuzzedDataProvider fields, one event after another; the clock setter's answers come from it too.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "timesync/daytime_reply.h"
#include "timesync/ntp_reply.h"
#include "timesync/sync_session.h"
#include "timesync/utc_arithmetic.h"

namespace {

using namespace tovrek;
using namespace tovrek::timesync;

enum class Phase { Resolving, Connecting, Reading };

struct Connection {
  Phase phase = Phase::Resolving;
  bool ntp = false;
  uint64_t nonce = 0;    // NTP: the transmit timestamp of its request
  std::string received;  // what the session can have kept of the bytes sent on it (NTP: the last datagram)
};

class Harness {
 public:
  explicit Harness(FuzzedDataProvider& input) : input_(input) {}

  void Run() {
    while (input_.remaining_bytes() > 0 && steps_++ < 400) Step();
    CheckEndsAlone();
  }

 private:
  void Step() {
    now_ += input_.ConsumeBool() ? 0 : input_.ConsumeIntegralInRange<uint32_t>(0, 6000);
    const bool synchronising = session_.state() == SessionState::Synchronising;
    switch (input_.ConsumeIntegralInRange<int>(0, 8)) {
      case 0: {
        std::vector<ServerAddress> servers(BuiltInTimeServers().begin(),
                                           BuiltInTimeServers().begin() + input_.ConsumeIntegralInRange<int>(0, 14));
        if (input_.ConsumeBool() && !servers.empty()) servers.back().port = 1313;
        if (input_.ConsumeBool()) {
          for (std::size_t i = 0; i < servers.size(); i += 2) {
            servers[i].protocol = TimeProtocol::Ntp;
            servers[i].port = kNtpPort;
          }
        }
        servers_ = servers;
        clockSetsThisAttempt_ = 0;
        Carry(session_.Start(servers, now_));
        break;
      }
      case 1: {
        const ConnectionId id = PickConnection();
        Carry(session_.OnResolved(id, now_));
        break;
      }
      case 2: {
        const ConnectionId id = PickConnection();
        if (synchronising && open_.count(id) && open_[id].phase == Phase::Connecting) open_[id].phase = Phase::Reading;
        Carry(session_.OnConnected(id, now_));
        break;
      }
      case 3:
      case 4: {
        const ConnectionId id = PickConnection();
        const std::string bytes = input_.ConsumeRandomLengthString(700);
        if (synchronising && open_.count(id) && open_[id].phase != Phase::Resolving) {
          Connection& connection = open_[id];
          connection.received = connection.ntp ? bytes : (connection.received + bytes).substr(0, kMaxReplyBytes);
          if (!connection.ntp) connection.phase = Phase::Reading;
        }
        Carry(session_.OnData(id, bytes, now_), id);
        break;
      }
      case 5: {
        const ConnectionId id = PickConnection();
        Carry(session_.OnClosed(id, now_), id);
        break;
      }
      case 6:
        Carry(session_.OnError(PickConnection(), now_));
        break;
      case 7:
        Carry(session_.OnTick(now_));
        break;
      default:
        if (input_.ConsumeIntegralInRange<int>(0, 7) == 0) Carry(session_.OnCloseRequested());
        break;
    }
  }

  // A connection the session asked for, most of the time; sometimes any number at all.
  ConnectionId PickConnection() {
    if (asked_.empty() || input_.ConsumeIntegralInRange<int>(0, 7) == 0) return input_.ConsumeIntegral<uint8_t>();
    return asked_[input_.ConsumeIntegralInRange<std::size_t>(0, asked_.size() - 1)];
  }

  // Carries out the actions as the window does; `judged` is the connection the event was about.
  void Carry(const Actions& actions, std::optional<ConnectionId> judged = std::nullopt) {
    // What the session can hold of each connection, as the event found it (closing forgets it).
    for (const auto& [id, connection] : open_) {
      received_[id] = connection.received;
      ntp_[id] = connection.ntp;
      nonces_[id] = connection.nonce;
    }
    for (const Action& action : actions) {
      if (const auto* resolve = std::get_if<ResolveAction>(&action)) {
        FUZZ_CHECK(asked_.empty() || resolve->id > asked_.back(), "a connection number used twice");
        const bool known = std::any_of(servers_.begin(), servers_.end(), [&](const ServerAddress& server) {
          return server.host == resolve->host && server.port == resolve->port && server.protocol == resolve->protocol;
        });
        FUZZ_CHECK(known, "a server asked that is not in the list");
        asked_.push_back(resolve->id);
        open_[resolve->id] = Connection{.ntp = resolve->protocol == TimeProtocol::Ntp};
      } else if (const auto* connect = std::get_if<ConnectAction>(&action)) {
        FUZZ_CHECK(open_.count(connect->id) && open_[connect->id].phase == Phase::Resolving,
                   "a connection made that was not being looked up");
        Connection& connection = open_[connect->id];
        connection.phase = Phase::Connecting;
        FUZZ_CHECK(connect->request.size() == (connection.ntp ? kNtpPacketBytes : 0), "a request of the wrong kind");
        for (std::size_t i = 40; i < connect->request.size(); ++i)
          connection.nonce = (connection.nonce << 8) | static_cast<uint8_t>(connect->request[i]);
      } else if (const auto* close = std::get_if<CloseAction>(&action)) {
        FUZZ_CHECK(open_.erase(close->id) == 1, "a connection closed that was not open");
      } else if (const auto* set = std::get_if<SetClockAction>(&action)) {
        FUZZ_CHECK(judged.has_value(), "the clock set on an event about no connection");
        if (ntp_[*judged]) {
          FUZZ_CHECK(CheckNtpReply(received_[*judged], nonces_[*judged]).verdict == NtpVerdict::Usable,
                     "the clock set from an NTP reply that fails its checks");
          FUZZ_CHECK(IsValidUtc(set->named) && set->arrivalMs == now_, "an NTP time that does not exist");
          FUZZ_CHECK(++clockSetsThisAttempt_ == 1, "the clock set twice in one attempt");
          Carry(
              session_.OnClockSet(static_cast<system::ClockSetResult>(input_.ConsumeIntegralInRange<int>(0, 2)), now_));
          continue;
        }
        const auto expected = ParseDaytimeReply(received_[*judged]);
        FUZZ_CHECK(expected.has_value(), "the clock set from a reply that is not usable");
        FUZZ_CHECK(*expected == set->named && IsValidUtc(set->named),
                   "the clock set to a time the reply does not name");
        FUZZ_CHECK(set->arrivalMs <= now_, "a marker that arrives in the future");
        FUZZ_CHECK(++clockSetsThisAttempt_ == 1, "the clock set twice in one attempt");
        const auto result = static_cast<system::ClockSetResult>(input_.ConsumeIntegralInRange<int>(0, 2));
        Carry(session_.OnClockSet(result, now_));  // the window sets the clock at once and says how it went
      } else if (const auto* status = std::get_if<ShowStatusAction>(&action)) {
        const std::string_view text = status->text;
        FUZZ_CHECK(text == kSynchronisingText || text == kSuccessText || text == kFailureText ||
                       text == kNotPermittedText || text == kSetFailedText || text == kDeclinedText,
                   "a status text of its own making");
      } else if (std::holds_alternative<CloseWindowAction>(action)) {
        FUZZ_CHECK(!windowClosed_, "the window closed twice");
        windowClosed_ = true;
      }
    }
    CheckInvariants();
  }

  void CheckInvariants() {
    FUZZ_CHECK(session_.HeldReplyBytes() <= kMaxReplyBytes, "more reply bytes held than the bound");
    FUZZ_CHECK(session_.OpenConnections() == open_.size(), "the session and the window disagree on open connections");
    const SessionState state = session_.state();
    FUZZ_CHECK(state != SessionState::Setting, "the clock setting left unfinished");
    if (state != SessionState::Synchronising && state != SessionState::Idle)
      FUZZ_CHECK(open_.empty(), "connections left open after the outcome");
    FUZZ_CHECK(windowClosed_ == (state == SessionState::Closed),
               "the window closed without the session, or not at all");
  }

  // Left alone, with only its timer, the session ends and the window closes.
  void CheckEndsAlone() {
    if (session_.state() == SessionState::Idle) Carry(session_.OnCloseRequested());
    const SessionTimings& timings = session_.timings();
    const uint64_t deadline = now_ + timings.giveUpAfterMs + timings.closeAfterMs;
    for (int tick = 0; tick < 100 && session_.state() != SessionState::Closed; ++tick) {
      const std::optional<uint64_t> wake = session_.NextWakeMs();
      FUZZ_CHECK(wake.has_value(), "a session that waits for nothing and never ends");
      now_ = std::max(now_, *wake);
      FUZZ_CHECK(now_ <= deadline, "a session that outlives its time limits");
      Carry(session_.OnTick(now_));
    }
    FUZZ_CHECK(session_.state() == SessionState::Closed, "a session that does not end");
    FUZZ_CHECK(open_.empty() && session_.OpenConnections() == 0, "connections left open at the end");
    FUZZ_CHECK(!session_.NextWakeMs().has_value(), "a closed session that still wants a tick");
  }

  FuzzedDataProvider& input_;
  SyncSession session_;
  uint64_t now_ = 1'000'000;
  int steps_ = 0;
  int clockSetsThisAttempt_ = 0;
  bool windowClosed_ = false;
  std::vector<ServerAddress> servers_;
  std::vector<ConnectionId> asked_;
  std::map<ConnectionId, Connection> open_;
  std::map<ConnectionId, std::string> received_;
  std::map<ConnectionId, bool> ntp_;
  std::map<ConnectionId, uint64_t> nonces_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  Harness(input).Run();
  return 0;
}
