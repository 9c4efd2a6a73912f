#pragma once
// One clock synchronisation of the time window (or of "/synctime"), as a state machine without sockets,
// timers or clocks of its own. The window feeds it events (the press, resolved, connected, data, closed, error,
// a timer tick, the result of setting the clock, the close) with the monotonic time in milliseconds, and
// carries out the actions it returns, in order.
//
// Every server is asked at the press, all at once: a daytime server over TCP, an NTP server with one UDP
// request. Each connection has its own time limit from the ask; one that fails (does not resolve, is refused,
// errs, closes without a usable reply, answers unhealthy, invalid or too long, or runs out of time) is closed,
// and its server is asked again no sooner than retrySpacingMs later (NIST refuses clients that ask a server
// more often than every 4 seconds); an NTP server that sends a kiss of death is not asked again. A connection
// still in progress is left to finish. The first healthy reply with a valid date and time sets the clock;
// replies after it are not read. With no usable reply giveUpAfterMs after the press, the attempt fails. Either
// way the outcome is shown with a line of details (the server and the change, or why it failed), and the
// window closes closeAfterMs after they were shown; "关闭" closes it at once, in every state.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "system/clock_setter.h"
#include "system/utc_time.h"
#include "timesync/time_servers.h"

namespace tovrek::timesync {

// The window's texts (UTF-8).
inline constexpr std::string_view kIntroText = "当你单击下面的自动校时按钮后，软件将自动把你的时间校对为国际标准时间！";
inline constexpr std::string_view kSynchronisingText = "软件正在为您校时...";
inline constexpr std::string_view kSuccessText = "恭喜,您的时间已和标准时间一致啦,本窗口将在3秒后关闭！";
inline constexpr std::string_view kFailureText = "校对失败,请检查您的网络连接后重新校对...";
inline constexpr std::string_view kNotPermittedText = "校时失败：系统拒绝修改时间，请以管理员身份运行后重试。";
inline constexpr std::string_view kSetFailedText = "校时失败：系统未能修改时间，请稍后重试。";
inline constexpr std::string_view kDeclinedText = "已取消校正，系统时间没有修改。";

struct SessionTimings {
  uint64_t retrySpacingMs = 4000;     // a failed server is asked again no sooner than this after its failure
  uint64_t connectionLimitMs = 3000;  // from the ask to a complete reply: lookup, connection and line
  uint64_t giveUpAfterMs = 11000;     // no usable reply this long after the press: the attempt failed
  uint64_t closeAfterMs = 3000;       // the window closes this long after the outcome is shown
};

using ConnectionId = uint64_t;

// Actions for the window to carry out.
struct ResolveAction {  // look the host up (without blocking) for a new connection
  ConnectionId id;
  std::string host;
  uint16_t port;
  TimeProtocol protocol = TimeProtocol::Daytime;  // TCP for daytime, UDP for NTP
};
struct ConnectAction {  // connect the resolved connection, then send `request` (NTP: the datagram)
  ConnectionId id;
  std::string request;
};
struct CloseAction {  // close the connection and forget it; nothing more is reported for it
  ConnectionId id;
};
struct SetClockAction {   // set the clock: see TimeToSet
  system::UtcTime named;  // the UTC second the reply names
  uint64_t arrivalMs;     // when its on-time marker arrived (monotonic)
};
struct ShowStatusAction {
  std::string text;
};
struct ShowDetailsAction {  // the line under the status: which server, what changed, or why it failed
  std::string text;
};
struct ShowLocalTimeAction {};  // show the local date and time again (the clock has just changed)
struct CloseWindowAction {};
using Action = std::variant<ResolveAction, ConnectAction, CloseAction, SetClockAction, ShowStatusAction,
                            ShowDetailsAction, ShowLocalTimeAction, CloseWindowAction>;
using Actions = std::vector<Action>;

// The time to hand the clock setter at monotonic time `nowMs`: the named second plus the time elapsed since
// the marker arrived, so the fraction of a second spent between arrival and the setting is not lost.
system::UtcTime TimeToSet(const SetClockAction& action, uint64_t nowMs);

// What became of a SetClockAction, as the window tells the session.
struct ClockChange {
  enum class Step {
    Set,        // handed to the clock setter, with `result`
    NotNeeded,  // the clock was already right (IsAlreadyRight)
    Declined,   // a large change the user (or a script that cannot ask) did not confirm
  };
  Step step = Step::Set;
  system::ClockSetResult result = system::ClockSetResult::Set;
  int64_t offsetMs = 0;     // the server's time less the system's
  std::string systemWords;  // the system's own words for a refusal or failure (UTF-8)
};

enum class SessionState : int {
  Idle,           // the window is open, nothing asked yet
  Synchronising,  // servers are being asked
  Setting,        // a reply was taken; the clock is being set
  Done,           // the clock was set
  Failed,         // no usable reply in time
  Refused,        // the system did not set the clock
  Declined,       // the change was not confirmed; the clock was left
  Closed,         // the window closed
};

class SyncSession {
 public:
  // `nonceSeed` makes the NTP requests' transmit timestamps unguessable: pass a random number.
  explicit SyncSession(SessionTimings timings = {}, uint64_t nonceSeed = 0);

  // The press of "网络校时", in any state but Closed; a press during an attempt starts it afresh, leaving the
  // connections in progress to finish. The servers are read afresh at each press.
  Actions Start(const std::vector<ServerAddress>& servers, uint64_t nowMs);
  Actions OnResolved(ConnectionId id, uint64_t nowMs);
  Actions OnConnected(ConnectionId id, uint64_t nowMs);
  Actions OnData(ConnectionId id, std::string_view bytes, uint64_t nowMs);
  // The server closed the connection (after all its data was reported).
  Actions OnClosed(ConnectionId id, uint64_t nowMs);
  // The lookup, the connection or a read failed.
  Actions OnError(ConnectionId id, uint64_t nowMs);
  Actions OnTick(uint64_t nowMs);
  Actions OnClockSet(const ClockChange& change, uint64_t nowMs);
  Actions OnClockSet(system::ClockSetResult result, uint64_t nowMs) { return OnClockSet({.result = result}, nowMs); }
  // "关闭" or the window's close box.
  Actions OnCloseRequested();

  SessionState state() const { return state_; }
  // The outcome's details line (empty before the outcome).
  const std::string& details() const { return details_; }
  // When the next tick has something to do (a time limit, a retry, the failure, the closing); none when
  // nothing is waiting for time.
  std::optional<uint64_t> NextWakeMs() const;
  // Connections asked for and not yet closed.
  std::size_t OpenConnections() const;
  // The most reply bytes held for any one connection; never more than kMaxReplyBytes.
  std::size_t HeldReplyBytes() const;
  const SessionTimings& timings() const { return timings_; }

 private:
  enum class Phase { Waiting, Resolving, Connecting, Reading };
  struct Server {
    ServerAddress address;
    Phase phase = Phase::Waiting;
    ConnectionId connection = 0;
    uint64_t askedAtMs = 0;
    uint64_t nextAskAtMs = 0;
    uint64_t connectAtMs = 0;    // the connection (NTP: the request) started
    uint64_t connectedAtMs = 0;  // the connection was made (NTP: the request sent)
    uint64_t nonce = 0;          // NTP: the request's transmit timestamp
    std::string received;
    std::optional<uint64_t> markerArrivalMs;
  };

  Server* Find(ConnectionId id);
  void Ask(Server& server, uint64_t nowMs, Actions& actions);
  void Fail(Server& server, uint64_t nowMs, Actions& actions);
  void Judge(Server& server, uint64_t nowMs, Actions& actions);
  void JudgeNtp(Server& server, std::string_view datagram, uint64_t nowMs, Actions& actions);
  void Take(Server& server, const system::UtcTime& named, uint64_t arrivalMs, uint64_t roundTripMs, Actions& actions);
  void Reject(Server& server, std::string_view reason, uint64_t nowMs, Actions& actions);
  void ShowDetails(std::string text, Actions& actions);
  void CloseConnection(Server& server, Actions& actions);
  void CloseAll(Actions& actions);
  // Time limits, retries and the giving up, while synchronising.
  void Advance(uint64_t nowMs, Actions& actions);
  void Finish(SessionState outcome, std::string_view text, uint64_t nowMs, Actions& actions);

  SessionTimings timings_;
  SessionState state_ = SessionState::Idle;
  std::vector<Server> servers_;
  ConnectionId lastConnection_ = 0;
  uint64_t giveUpAtMs_ = 0;
  uint64_t closeAtMs_ = 0;
  uint64_t nonceSeed_ = 0;
  // For the details: the server whose reply was taken and its round trip; the answers that were not usable.
  std::string takenServer_;
  uint64_t takenRoundTripMs_ = 0;
  std::size_t unusableAnswers_ = 0;
  std::string lastUnusableServer_;
  std::string_view lastUnusableReason_;
  std::string details_;
};

}  // namespace tovrek::timesync
