// The clock synchronisation session's details line and its NTP servers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/sync_session_harness.h"
#include "timesync/ntp_reply.h"
#include "timesync/sync_report.h"
#include "timesync/sync_session.h"
#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {
namespace {

using session_testing::Harness;
using system::ClockSetResult;
using system::UtcTime;
using Step = ClockChange::Step;

const std::string kHealthy = "\n55490 10-10-21 06:30:00 00 0 0 150.0 UTC(NIST) * \n";
const std::string kUnhealthy = "\n55490 10-10-21 06:30:00 00 0 2 150.0 UTC(NIST) * \n";

// An NTP server's reply to `request`, naming `transmit` (Unix ms) and holding the request `heldMs`.
std::string NtpReplyTo(std::string_view request, int64_t transmitUnixMs, int64_t heldMs, int stratum = 2,
                       int leap = 0) {
  const auto timestamp = [](int64_t unixMs) {
    const uint64_t seconds = static_cast<uint64_t>(unixMs / 1000 + 2'208'988'800);
    return (seconds << 32) | ((static_cast<uint64_t>(unixMs % 1000) << 32) / 1000 + 1);
  };
  std::string reply(48, '\0');
  reply[0] = static_cast<char>((leap << 6) | (4 << 3) | 4);
  reply[1] = static_cast<char>(stratum);
  const uint64_t stamps[3] = {0, timestamp(transmitUnixMs - heldMs), timestamp(transmitUnixMs)};
  for (std::size_t i = 0; i < 8; ++i) {
    reply[24 + i] = request[40 + i];  // the origin: our transmit timestamp
    reply[32 + i] = static_cast<char>(stamps[1] >> (56 - 8 * i));
    reply[40 + i] = static_cast<char>(stamps[2] >> (56 - 8 * i));
  }
  return reply;
}

// Two NTP servers and a daytime one.
Harness MixedServers() {
  Harness h(0);
  h.servers = {
      {"ntp.ntsc.ac.cn", 123, TimeProtocol::Ntp}, {"127.0.0.1", 5123, TimeProtocol::Ntp}, {"time-a-g.nist.gov", 13}};
  return h;
}

TEST(SyncSessionNtpTest, EachNtpServerGetsARequestOfItsOwnAndTheRoundTripIsCompensated) {
  Harness h = MixedServers();
  h.Press();
  const auto resolves = h.Of<ResolveAction>();
  ASSERT_EQ(3u, resolves.size());
  EXPECT_EQ(TimeProtocol::Ntp, resolves[0].protocol);
  EXPECT_EQ(5123, resolves[1].port);
  EXPECT_EQ(TimeProtocol::Daytime, resolves[2].protocol);
  for (const int server : {0, 1, 2}) h.Take(h.session.OnResolved(h.Id(server), h.now));
  const auto connects = h.Of<ConnectAction>();
  ASSERT_EQ(3u, connects.size());
  EXPECT_EQ(48u, connects[0].request.size());
  EXPECT_EQ(0x23, static_cast<unsigned char>(connects[0].request[0]));
  EXPECT_NE(connects[0].request.substr(40), connects[1].request.substr(40)) << "each request its own nonce";
  EXPECT_TRUE(connects[2].request.empty()) << "a daytime server is sent nothing";
  h.Take(h.session.OnConnected(h.Id(1), h.now));

  // A reply to another request is not an answer; the real one, 334 ms after the request, of which the
  // server held 250, is.
  const int64_t transmit = ToUnixMilliseconds({2026, 12, 14, 15, 0, 0, 500});
  h.now += 200;
  h.Send(1, NtpReplyTo(connects[0].request, transmit, 250));
  EXPECT_TRUE(h.IsOpen(1));
  EXPECT_TRUE(h.Of<SetClockAction>().empty());
  h.now += 134;
  h.Send(1, NtpReplyTo(connects[1].request, transmit, 250));
  ASSERT_EQ(1u, h.Of<SetClockAction>().size());
  EXPECT_EQ((UtcTime{2026, 12, 14, 15, 0, 0, 542}), h.Of<SetClockAction>()[0].named);
  EXPECT_EQ(h.now, h.Of<SetClockAction>()[0].arrivalMs);
  EXPECT_EQ(0u, h.StillOpen());

  h.Take(h.session.OnClockSet({.offsetMs = -3'200}, h.now));
  EXPECT_EQ(SessionState::Done, h.session.state());
  EXPECT_EQ(std::string(kSuccessText), h.LastStatus());
  EXPECT_EQ("127.0.0.1:5123：已校正 -3.2 秒（往返 84 毫秒）", h.LastDetails());
  EXPECT_EQ(h.LastDetails(), h.session.details());
}

TEST(SyncSessionNtpTest, BadRepliesEndTheirExchangeAndAKissOfDeathIsNotAskedAgain) {
  struct Row {
    const char* what;
    int stratum;
    int leap;
    bool askedAgain;
  };
  const Row rows[] = {
      {"leap indicator 3", 1, 3, true},
      {"stratum 16", 16, 0, true},
      {"kiss of death", 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Harness h = MixedServers();
    h.Press();
    h.Take(h.session.OnResolved(h.Id(0), h.now));
    h.Take(h.session.OnConnected(h.Id(0), h.now));
    h.Send(0, NtpReplyTo(h.Of<ConnectAction>()[0].request, 1'797'260'400'000, 0, row.stratum, row.leap));
    EXPECT_FALSE(h.IsOpen(0));
    EXPECT_TRUE(h.Of<SetClockAction>().empty());
    h.RunUntil(h.now + 10'000);
    // Asked again 4 s after the failure, and once more 4 s after that ask ran out of time at 7 s.
    EXPECT_EQ(row.askedAgain ? 2 : 1, h.AsksOf(0));
  }
}

TEST(SyncSessionDetailsTest, TheOutcomeOfTheReplyTakenInWords) {
  struct Row {
    Step step;
    ClockSetResult result;
    int64_t offsetMs;
    const char* systemWords;
    SessionState state;
    std::string_view status;
    const char* details;
    bool localTimeShown;
  };
  constexpr int64_t kLeap = 3 * 86'400'000LL + 2 * 3'600'000 + 15 * 60'000;
  const Row rows[] = {
      {Step::Set, ClockSetResult::Set, 3'249, "", SessionState::Done, kSuccessText,
       "time-a-g.nist.gov：已校正 +3.2 秒（往返 84 毫秒）", true},
      {Step::NotNeeded, ClockSetResult::Set, 120, "", SessionState::Done, kSuccessText,
       "time-a-g.nist.gov：误差 0.1 秒，无需校正", false},
      {Step::Declined, ClockSetResult::Set, -kLeap, "", SessionState::Declined, kDeclinedText,
       "time-a-g.nist.gov：相差 -3 天 2 小时 15 分，未校正", false},
      {Step::Set, ClockSetResult::NotPermitted, 3'600'000, "客户端没有所需的特权。", SessionState::Refused,
       kNotPermittedText, "time-a-g.nist.gov：需校正 +1 小时 0 分 0 秒，系统拒绝：客户端没有所需的特权。", false},
      {Step::Set, ClockSetResult::Failed, 2'000, "参数错误。", SessionState::Refused, kSetFailedText,
       "time-a-g.nist.gov：需校正 +2.0 秒，系统拒绝：参数错误。", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.details);
    Harness h = MixedServers();
    h.Press();
    h.Take(h.session.OnResolved(h.Id(2), h.now));
    h.now += 84;
    h.Take(h.session.OnConnected(h.Id(2), h.now));
    h.now += 20;
    h.Send(2, kHealthy);
    ASSERT_EQ(SessionState::Setting, h.session.state());
    EXPECT_TRUE(h.session.details().empty());
    // The user may take a while over the question: the close counts from the details shown.
    h.now += 20'000;
    ClockChange change;
    change.step = row.step;
    change.result = row.result;
    change.offsetMs = row.offsetMs;
    change.systemWords = row.systemWords;
    h.Take(h.session.OnClockSet(change, h.now));
    EXPECT_EQ(row.state, h.session.state());
    EXPECT_EQ(std::string(row.status), h.LastStatus());
    EXPECT_EQ(row.details, h.LastDetails());
    EXPECT_EQ(row.localTimeShown ? 1u : 0u, h.Of<ShowLocalTimeAction>().size());
    const uint64_t shownAt = h.now;
    h.RunUntil(shownAt + 2999);
    EXPECT_EQ(0, h.ClosesWindow());
    h.RunUntil(shownAt + 3000);
    EXPECT_EQ(1, h.ClosesWindow());
  }
}

TEST(SyncSessionDetailsTest, AFailureSaysWhetherAnyServerAnswered) {
  struct Row {
    const char* what;
    std::vector<std::string> replies;  // what servers 0, 1 ... answer; the others stay silent
    std::string details;
  };
  const Row rows[] = {
      {"nobody answers", {}, "所问的 3 台服务器都没有回答"},
      {"one unhealthy",
       {"", "", kUnhealthy},
       "收到 1 个回答，都不可用（最后一个来自 time-a-g.nist.gov：服务器报告自身时间不可靠）"},
      {"nonsense", {"", "", "HELLO\r\n"}, "收到 1 个回答，都不可用（最后一个来自 time-a-g.nist.gov：回答无法识别）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Harness h = MixedServers();
    h.Press();
    const uint64_t pressedAt = h.now;
    for (std::size_t i = 0; i < row.replies.size(); ++i)
      if (!row.replies[i].empty()) h.Answer(static_cast<int>(i), row.replies[i]);
    h.RunUntil(pressedAt + 10'999);
    EXPECT_TRUE(h.session.details().empty());
    h.RunUntil(pressedAt + 11'000);
    EXPECT_EQ(SessionState::Failed, h.session.state());
    EXPECT_EQ(std::string(kFailureText), h.LastStatus());
    EXPECT_EQ(row.details, h.LastDetails());
    // A new press starts without the old details or counts.
    h.Press();
    EXPECT_TRUE(h.session.details().empty());
  }
}

}  // namespace
}  // namespace tovrek::timesync
