/*
 * Feeds a sync session events such as a press, received data, an error or a closed connection,
 * stamped with a millisecond clock that the test moves by hand, and checks the actions the session
 * answers with. The result of a session call goes through h.Take, and h.Of then finds the actions
 * by type. A press leads from Idle to Synchronising; a usable reply leads on to Setting, and the
 * result of setting the clock to Done or Refused, while eleven seconds without such a reply lead
 * to Failed. The window closes three seconds after the outcome is shown.
 */
#include "timesync/sync_session.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "native/sync_session_harness.h"
#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {
namespace {

using system::ClockSetResult;
using system::UtcTime;

// The other three texts differ from this one in a single field: kHealthyLater in the seconds,
// kUnhealthy in the digit before 150.0, kInvalid in the date, which is 31 February. A test that
// swaps one for another therefore changes one condition at a time.
const std::string kHealthy = "\n55490 10-10-21 06:30:00 00 0 0 150.0 UTC(NIST) * \n";
const std::string kHealthyLater = "\n55490 10-10-21 06:30:05 00 0 0 150.0 UTC(NIST) * \n";
const std::string kUnhealthy = "\n55490 10-10-21 06:30:00 00 0 2 150.0 UTC(NIST) * \n";
const std::string kInvalid = "\n55490 10-02-31 06:30:00 00 0 0 150.0 UTC(NIST) * \n";
// The instant written in kHealthy. Its milliseconds stay 0: the 150.0 in the reply is not added to
// the named time.
constexpr UtcTime kNamed{2010, 10, 21, 6, 30, 0, 0};

using session_testing::Harness;

TEST(SyncSessionTest, PressAsksEveryServerAtOnceAndSaysSo) {
  Harness h(14);
  EXPECT_EQ(SessionState::Idle, h.session.state());
  // Before the press there is no deadline, so an idle session asks for no wake-up.
  EXPECT_FALSE(h.session.NextWakeMs());
  h.Press();
  EXPECT_EQ(SessionState::Synchronising, h.session.state());
  const auto resolves = h.Of<ResolveAction>();
  ASSERT_EQ(14u, resolves.size());
  for (int i = 0; i < 14; ++i) {
    // The asks come in the order of the server list, so index i stands for the same server on both
    // sides.
    EXPECT_EQ(h.servers[i].host, resolves[i].host);
    EXPECT_EQ(13, resolves[i].port);
  }
  EXPECT_EQ(std::string(kSynchronisingText), h.LastStatus());
  // A server counts as open from the moment it is asked: none of the fourteen has been resolved
  // yet.
  EXPECT_EQ(14u, h.session.OpenConnections());
  // A resolved host is connected next.
  h.Take(h.session.OnResolved(h.Id(3), h.now));
  ASSERT_EQ(1u, h.Of<ConnectAction>().size());
  EXPECT_EQ(h.Id(3), h.Of<ConnectAction>()[0].id);
}

// Servers 0 and 1 fail in different ways, server 2 wins and server 3 stays silent, so one run
// shows that a bad reply costs just its own connection while a good one ends the rest.
TEST(SyncSessionTest, FirstHealthyValidReplyWinsAndEveryConnectionEnds) {
  Harness h(4);
  h.Press();
  h.now += 120;
  h.Answer(0, kUnhealthy);  // ignored: its connection closes, the others go on
  EXPECT_FALSE(h.IsOpen(0));
  h.Answer(1, kInvalid);  // a healthy server with an impossible date: the clock is not changed
  EXPECT_FALSE(h.IsOpen(1));
  EXPECT_TRUE(h.Of<SetClockAction>().empty());
  EXPECT_EQ(SessionState::Synchronising, h.session.state());

  h.now += 30;
  h.Answer(2, kHealthy);
  ASSERT_EQ(1u, h.Of<SetClockAction>().size());
  EXPECT_EQ(kNamed, h.Of<SetClockAction>()[0].named);
  // The arrival is the moment of the winning reply, 150 ms after the press (120 + 30), and not
  // that of the press or of the rejected replies.
  EXPECT_EQ(h.now, h.Of<SetClockAction>()[0].arrivalMs);
  EXPECT_EQ(SessionState::Setting, h.session.state());
  EXPECT_EQ(0u, h.StillOpen());  // the winner's and the others' connections are closed

  // A late reply on a connection that was closed is not read.
  h.Take(h.session.OnData(h.Id(3), kHealthyLater, h.now));
  EXPECT_EQ(1u, h.Of<SetClockAction>().size());

  h.Take(h.session.OnClockSet(ClockSetResult::Set, h.now));
  EXPECT_EQ(SessionState::Done, h.session.state());
  EXPECT_EQ(std::string(kSuccessText), h.LastStatus());
  EXPECT_EQ(1u, h.Of<ShowLocalTimeAction>().size());
  // With success shown, the one thing left to wait for is closing the window, so the next wake is
  // exactly 3000 ms ahead.
  EXPECT_EQ(h.now + 3000, h.session.NextWakeMs());

  const uint64_t doneAt = h.now;
  h.RunUntil(doneAt + 2999);
  EXPECT_EQ(0, h.ClosesWindow());
  // Data that comes while the success text is still shown must not set the clock a second time,
  // although this text would be valid in itself.
  h.Take(h.session.OnData(h.Id(3), kHealthyLater, h.now));
  EXPECT_EQ(1u, h.Of<SetClockAction>().size());
  h.RunUntil(doneAt + 3000);
  EXPECT_EQ(1, h.ClosesWindow());
  EXPECT_EQ(SessionState::Closed, h.session.state());
  EXPECT_EQ(4u, h.asks.size());  // nobody was asked again
}

// The named time belongs to the moment the '*' arrived, not to the moment the line was complete.
// In the second row the '*' comes 40 ms after the connection and the line feed at 80 ms, so
// arrivalMs must be the 40 ms mark; in the third the '*' comes at 80 ms, the close at 120 ms, and
// 80 counts.
TEST(SyncSessionTest, PiecesOfAReplyAreJoinedAndTheMarkerTimesIt) {
  struct Row {
    std::vector<std::string> pieces;
    bool closeAfter;
  };
  const Row rows[] = {
      {{"\n", "55490 10-10-21 06:", "30:00 00 0 0 150.0 UTC(NIST) ", "* \n"}, false},
      {{"\n55490 10-10-21 06:30:00 00 0 0 150.0 UTC(NIST) * ", "\n"}, false},
      {{"55490 10-10-21", " 06:30:00 00 0 0 150.0 UTC(NIST) *"}, true},  // no line feeds, ended by the close
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pieces[1]);
    Harness h(2);
    h.Press();
    h.Connect(0);
    uint64_t markerAt = 0;
    for (std::size_t i = 0; i < row.pieces.size(); ++i) {
      h.now += 40;
      if (row.pieces[i].find('*') != std::string::npos) markerAt = h.now;
      // Checked before each piece is sent: even with the '*' already received, as in the second
      // row, nothing is set until a line feed or the close ends the line.
      EXPECT_TRUE(h.Of<SetClockAction>().empty());
      h.Send(0, row.pieces[i]);
    }
    h.now += 40;
    if (row.closeAfter) {
      EXPECT_TRUE(h.Of<SetClockAction>().empty());
      h.Take(h.session.OnClosed(h.Id(0), h.now));
    }
    ASSERT_EQ(1u, h.Of<SetClockAction>().size());
    EXPECT_EQ(kNamed, h.Of<SetClockAction>()[0].named);
    EXPECT_EQ(markerAt, h.Of<SetClockAction>()[0].arrivalMs);
  }
}

// The clock is set later than the reply came, so the wait in between is added to the named time.
// For 6001 it is 6001 - 5000 = 1001 ms, which carries 23:59:59.000 over the end of the year to
// 00:00:00.001.
TEST(SyncSessionTest, TimeToSetAddsTheTimeSinceTheMarkerArrived) {
  const SetClockAction action{{2010, 12, 31, 23, 59, 59, 0}, 5000};
  EXPECT_EQ((UtcTime{2010, 12, 31, 23, 59, 59, 0}), TimeToSet(action, 5000));
  EXPECT_EQ((UtcTime{2010, 12, 31, 23, 59, 59, 437}), TimeToSet(action, 5437));
  EXPECT_EQ((UtcTime{2011, 1, 1, 0, 0, 0, 1}), TimeToSet(action, 6001));
  EXPECT_EQ((UtcTime{2010, 12, 31, 23, 59, 59, 0}), TimeToSet(action, 4000));  // never backwards
}

TEST(SyncSessionTest, BadRepliesEndTheirConnectionAndCountAsFailed) {
  struct Row {
    const char* what;
    std::vector<std::string> data;
    // False where the session has to end the connection on the data alone, true where the server
    // closes it. The floods hold 400 letters without a line feed and 300 bare line feeds, so
    // neither endless text nor endless empty lines may keep a connection open.
    bool closed;
  };
  const Row rows[] = {
      {"flood", {std::string(200, 'x'), std::string(200, 'x')}, false},
      {"flood of line feeds", {std::string(300, '\n')}, false},
      {"garbage line", {"HELLO THERE\r\n"}, false},
      {"closed early", {"\n55490 10-10-21 06:30"}, true},
      {"closed silent", {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Harness h(2);
    h.Press();
    h.Connect(0);
    for (const std::string& piece : row.data) h.Send(0, piece);
    if (row.closed) h.Take(h.session.OnClosed(h.Id(0), h.now));
    EXPECT_FALSE(h.IsOpen(0));
    // The second connection must outlive the failure of the first, otherwise the good reply sent
    // below could not win.
    EXPECT_TRUE(h.IsOpen(1));
    EXPECT_TRUE(h.Of<SetClockAction>().empty());
    EXPECT_EQ(SessionState::Synchronising, h.session.state());
    // The other server still wins.
    h.Answer(1, kHealthy);
    EXPECT_EQ(1u, h.Of<SetClockAction>().size());
  }
}

// The four seconds run from the end of the failed connection, not from the ask. Server 0 fails at
// 5 ms and is asked again at 4005, fails at once and is asked at 8005; server 1 fails at 305 ms
// and follows at 4305 and 8305.
TEST(SyncSessionTest, FailedServersAreAskedAgainNoSoonerThanFourSecondsLater) {
  Harness h(4);
  const uint64_t pressedAt = h.now;
  h.Press();
  // Server 0 is refused at once, server 1 errs after connecting, server 2 never resolves, server 3 is silent.
  h.now += 5;
  h.Take(h.session.OnError(h.Id(0), h.now));
  h.Connect(1);
  h.now += 300;
  h.Take(h.session.OnError(h.Id(1), h.now));
  h.now += 200;
  h.Take(h.session.OnError(h.Id(2), h.now));
  EXPECT_EQ(1u, h.session.OpenConnections());  // the errors never stop the others

  // Servers 0 and 1 are refused again each time they are asked.
  for (uint64_t at : {4005, 4305, 8005, 8305}) {
    h.RunUntil(pressedAt + at);
    // The last three digits tell whose turn it is: 4005 and 8005 belong to server 0, 4305 and 8305
    // to server 1.
    const int server = at % 1000 == 5 ? 0 : 1;
    ASSERT_TRUE(h.IsOpen(server)) << at;
    h.Take(h.session.OnError(h.Id(server), h.now));
  }
  // One millisecond before the session gives up, so the lists below hold the asks of a full run.
  h.RunUntil(pressedAt + 10'999);
  EXPECT_EQ((std::vector<uint64_t>{pressedAt, pressedAt + 4005, pressedAt + 8005}), h.AskTimes(0));
  EXPECT_EQ((std::vector<uint64_t>{pressedAt, pressedAt + 4305, pressedAt + 8305}), h.AskTimes(1));
  // The silent one: its own time limit (3 s) ends the connection, 4 s later it is asked again.
  EXPECT_EQ((std::vector<uint64_t>{pressedAt, pressedAt + 7000}), h.AskTimes(3));
  for (int server = 0; server < 4; ++server) {
    const auto times = h.AskTimes(server);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 4000u);
  }
  EXPECT_EQ(SessionState::Synchronising, h.session.state());
  EXPECT_EQ(std::string(kSynchronisingText), h.LastStatus());
}

// Both limits are checked on each side of their edge: still synchronising at 10,999 ms and failed
// at 11,000, window open at 13,999 and closed at 14,000.
TEST(SyncSessionTest, NoUsableReplyFailsElevenSecondsAfterThePressAndClosesThreeLater) {
  Harness h(14);
  const uint64_t pressedAt = h.now;
  h.Press();
  h.RunUntil(pressedAt + 10'999);
  EXPECT_EQ(SessionState::Synchronising, h.session.state());
  EXPECT_EQ(std::string(kSynchronisingText), h.LastStatus());
  h.RunUntil(pressedAt + 11'000);
  EXPECT_EQ(SessionState::Failed, h.session.state());
  EXPECT_EQ(std::string(kFailureText), h.LastStatus());
  EXPECT_EQ(0u, h.StillOpen());
  EXPECT_EQ(0u, h.session.OpenConnections());
  // Asks at least 4000 ms apart fit three times into eleven seconds, at 0, 4000 and 8000 at the
  // earliest, which gives the factor 3.
  EXPECT_LE(h.asks.size(), 14u * 3);  // nobody is asked more than once every 4 s
  const std::size_t asks = h.asks.size();
  // A reply after the failure is not read.
  h.Take(h.session.OnData(h.Id(5), kHealthy, h.now));
  EXPECT_TRUE(h.Of<SetClockAction>().empty());
  h.RunUntil(pressedAt + 13'999);
  EXPECT_EQ(0, h.ClosesWindow());
  h.RunUntil(pressedAt + 14'000);
  EXPECT_EQ(1, h.ClosesWindow());
  EXPECT_EQ(asks, h.asks.size());
  // Running on well past the close shows that it happens once and that a closed session wants no
  // further wake-up.
  h.RunUntil(pressedAt + 20'000);
  EXPECT_EQ(1, h.ClosesWindow());
  EXPECT_FALSE(h.session.NextWakeMs());
}

TEST(SyncSessionTest, RefusedOrFailedSettingIsToldAndClosesLikeTheFailure) {
  struct Row {
    ClockSetResult result;
    std::string_view text;
    SessionState state;
  };
  const Row rows[] = {
      {ClockSetResult::Set, kSuccessText, SessionState::Done},
      {ClockSetResult::NotPermitted, kNotPermittedText, SessionState::Refused},
      {ClockSetResult::Failed, kSetFailedText, SessionState::Refused},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Harness h(2);
    h.Press();
    h.Answer(1, kHealthy);
    h.Take(h.session.OnClockSet(row.result, h.now));
    EXPECT_EQ(row.state, h.session.state());
    EXPECT_EQ(std::string(row.text), h.LastStatus());
    // The local time is shown just when the clock was really set; the two refusals must show none.
    EXPECT_EQ(row.result == ClockSetResult::Set ? 1u : 0u, h.Of<ShowLocalTimeAction>().size());
    const uint64_t shownAt = h.now;
    h.RunUntil(shownAt + 2999);
    EXPECT_EQ(0, h.ClosesWindow());
    h.RunUntil(shownAt + 3000);
    EXPECT_EQ(1, h.ClosesWindow());
    // A second result is not expected and changes nothing.
    h.Take(h.session.OnClockSet(ClockSetResult::Set, h.now));
    // The refusal rows carry the weight here: a late Set must not replace their text with the
    // success text.
    EXPECT_EQ(std::string(row.text), h.LastStatus());
  }
}

}  // namespace
}  // namespace tovrek::timesync
