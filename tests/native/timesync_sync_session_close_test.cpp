// The clock correction's session when it closes, is pressed again, or hears from connections it has closed.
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
const std::string kHealthy = "\n55490 10-10-21 06:30:00 00 0 0 150.0 UTC(NIST) * \n";
using session_testing::Harness;

TEST(SyncSessionTest, CloseEndsEveryConnectionInEveryState) {
  // Each row brings the session to a state, then "关闭" is pressed.
  const std::vector<std::pair<const char*, std::function<void(Harness&)>>> rows = {
      {"idle", [](Harness&) {}},
      {"connecting",
       [](Harness& h) {
         h.Press();
         h.Connect(0);
         h.Send(0, "\n55490 10-10-21");
       }},
      {"setting",
       [](Harness& h) {
         h.Press();
         h.Answer(0, kHealthy);
       }},
      {"done",
       [](Harness& h) {
         h.Press();
         h.Answer(0, kHealthy);
         h.Take(h.session.OnClockSet(ClockSetResult::Set, h.now));
       }},
      {"refused",
       [](Harness& h) {
         h.Press();
         h.Answer(0, kHealthy);
         h.Take(h.session.OnClockSet(ClockSetResult::NotPermitted, h.now));
       }},
      {"failed",
       [](Harness& h) {
         h.Press();
         h.RunUntil(h.now + 11'000);
       }},
  };
  for (const auto& [name, reach] : rows) {
    SCOPED_TRACE(name);
    Harness h(3);
    reach(h);
    const std::size_t setsBefore = h.Of<SetClockAction>().size();
    h.Take(h.session.OnCloseRequested());
    EXPECT_EQ(1, h.ClosesWindow());
    EXPECT_EQ(0u, h.StillOpen());
    EXPECT_EQ(SessionState::Closed, h.session.state());
    // Nothing more happens: no ticks, replies, presses or second close.
    h.RunUntil(h.now + 20'000);
    h.Take(h.session.OnData(h.latest.empty() ? 1 : h.Id(0), kHealthy, h.now));
    h.Take(h.session.OnCloseRequested());
    h.Press();
    EXPECT_EQ(1, h.ClosesWindow());
    EXPECT_EQ(setsBefore, h.Of<SetClockAction>().size());
    EXPECT_EQ(0u, h.StillOpen());
  }
}

TEST(SyncSessionTest, SecondPressStartsAfreshWithoutASecondSetOfConnections) {
  Harness h(3);
  const uint64_t firstPress = h.now;
  h.Press();
  h.Take(h.session.OnError(h.Id(0), h.now + 10));  // refused at once
  h.RunUntil(firstPress + 2000);
  h.Press();
  // Servers 1 and 2 are still being asked: their connections go on. Server 0 waits out its 4 s.
  EXPECT_EQ(3u, h.asks.size());
  EXPECT_EQ(2u, h.StillOpen());
  EXPECT_EQ(std::string(kSynchronisingText), h.LastStatus());
  h.RunUntil(firstPress + 12'999);  // the failure is counted from the second press
  EXPECT_EQ(SessionState::Synchronising, h.session.state());
  h.RunUntil(firstPress + 13'000);
  EXPECT_EQ(SessionState::Failed, h.session.state());
  for (int server = 0; server < 3; ++server) {
    const auto times = h.AskTimes(server);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 4000u);
  }
  // A press while the window waits to close starts again too, and the closing is called off.
  h.RunUntil(h.now + 1000);
  h.Press();
  EXPECT_EQ(SessionState::Synchronising, h.session.state());
  h.RunUntil(h.now + 2500);  // past the closing the failure had set
  EXPECT_EQ(0, h.ClosesWindow());
  int asked = 0;
  while (asked < 3 && !h.IsOpen(asked)) ++asked;
  ASSERT_LT(asked, 3);
  h.Answer(asked, kHealthy);
  EXPECT_EQ(1u, h.Of<SetClockAction>().size());
}

TEST(SyncSessionTest, ChangedServersOnASecondPressReplaceTheOldConnections) {
  Harness h(2);
  h.Press();
  const ConnectionId old0 = h.Id(0);
  h.servers = {{"other", 1313}};
  h.Press();
  EXPECT_FALSE(h.open[old0]);
  EXPECT_EQ(1u, h.StillOpen());
  EXPECT_EQ(1313, h.Of<ResolveAction>().back().port);
}

TEST(SyncSessionTest, LateEventsOfClosedConnectionsAreIgnored) {
  Harness h(1);
  const uint64_t pressedAt = h.now;
  h.Press();
  const ConnectionId first = h.Id(0);
  h.RunUntil(pressedAt + 3000);  // the silent first connection runs out of time
  EXPECT_FALSE(h.open[first]);
  // Its lookup finishes late and it even answers: nothing happens.
  h.Take(h.session.OnResolved(first, h.now));
  h.Take(h.session.OnData(first, kHealthy, h.now));
  h.Take(h.session.OnError(first, h.now));
  EXPECT_TRUE(h.Of<ConnectAction>().empty());
  EXPECT_TRUE(h.Of<SetClockAction>().empty());
  h.RunUntil(pressedAt + 7000);
  EXPECT_NE(first, h.Id(0));
  h.Answer(0, kHealthy);
  EXPECT_EQ(1u, h.Of<SetClockAction>().size());
}

}  // namespace
}  // namespace tovrek::timesync
