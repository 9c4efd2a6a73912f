// However much a server sends, the session keeps no more than kMaxReplyBytes of its reply.
#include <gtest/gtest.h>

#include <string>

#include "timesync/daytime_reply.h"
#include "timesync/sync_session.h"

namespace tovrek::timesync {
namespace {

TEST(SyncSessionReplyBound, NoMoreThanTheBoundIsHeldWhateverArrives) {
  SyncSession session;
  const Actions asked = session.Start({{"a", 13}, {"b", 13}}, 1000);
  ConnectionId first = 0;
  for (const Action& action : asked)
    if (const auto* resolve = std::get_if<ResolveAction>(&action); resolve && first == 0) first = resolve->id;
  ASSERT_NE(first, 0u);
  session.OnResolved(first, 1000);
  session.OnConnected(first, 1000);

  // Line ends only, then a flood without one, in pieces of every size.
  session.OnData(first, std::string(kMaxReplyBytes - 1, '\n'), 1001);
  EXPECT_LE(session.HeldReplyBytes(), kMaxReplyBytes);
  for (std::size_t piece : {1u, 7u, 255u, 256u, 4096u}) {
    session.OnData(first, std::string(piece, 'x'), 1002);
    EXPECT_LE(session.HeldReplyBytes(), kMaxReplyBytes) << piece;
  }
  // The connection that sent too much without a line was given up; nothing of it is held.
  EXPECT_EQ(session.HeldReplyBytes(), 0u);
  EXPECT_EQ(session.state(), SessionState::Synchronising);
}

}  // namespace
}  // namespace tovrek::timesync
