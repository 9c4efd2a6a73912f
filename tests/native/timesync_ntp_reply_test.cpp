#include "timesync/ntp_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {
namespace {

constexpr uint64_t kNonce = 0x0123'4567'89AB'CDEFu;
// 2026-12-14 15:00:00.500 UTC as an NTP timestamp: 4'006'249'200 s since 1900, half a second.
constexpr uint64_t kServerTime = (uint64_t{4'006'249'200} << 32) | 0x8000'0000u;
constexpr int64_t kServerTimeUnixMs = 1'797'260'400'500;

void Put(std::string& packet, std::size_t at, uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) packet[at + i] = static_cast<char>(value >> (56 - 8 * i));
}

// A server's reply: leap indicator, version and mode in the first byte, then the stratum; origin, receive
// and transmit timestamps at 24, 32 and 40.
std::string Reply(int leap, int mode, int stratum, uint64_t origin, uint64_t transmit, std::size_t size = 48) {
  std::string packet(48, '\0');
  packet[0] = static_cast<char>((leap << 6) | (4 << 3) | mode);
  packet[1] = static_cast<char>(stratum);
  Put(packet, 24, origin);
  Put(packet, 32, kServerTime - (uint64_t{1} << 30));  // received a quarter of a second before it left
  Put(packet, 40, transmit);
  packet.resize(size, '\0');
  return packet;
}

TEST(NtpReplyTest, RequestIsVersionFourClientModeCarryingTheNonceAsItsTransmitTime) {
  const std::string request = MakeNtpRequest(kNonce);
  ASSERT_EQ(48u, request.size());
  EXPECT_EQ(0x23, static_cast<unsigned char>(request[0]));  // LI 0, VN 4, mode 3
  for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ('\0', request[i]) << i;
  EXPECT_EQ("\x01\x23\x45\x67\x89\xAB\xCD\xEF", request.substr(40));
}

TEST(NtpReplyTest, EveryCheckOfTheReply) {
  struct Row {
    const char* what;
    std::string datagram;
    NtpVerdict verdict;
  };
  const Row rows[] = {
      {"healthy, stratum 1", Reply(0, 4, 1, kNonce, kServerTime), NtpVerdict::Usable},
      {"stratum 15, leap second ahead", Reply(1, 4, 15, kNonce, kServerTime), NtpVerdict::Usable},
      {"with an extension field", Reply(0, 4, 2, kNonce, kServerTime, 68), NtpVerdict::Usable},
      {"47 bytes", Reply(0, 4, 1, kNonce, kServerTime, 47), NtpVerdict::TooShort},
      {"empty", "", NtpVerdict::TooShort},
      {"another request's origin", Reply(0, 4, 1, kNonce + 1, kServerTime), NtpVerdict::NotOurs},
      {"our own request echoed", MakeNtpRequest(kNonce), NtpVerdict::NotOurs},
      // 5
      {"mode 3 (client)", Reply(0, 3, 1, kNonce, kServerTime), NtpVerdict::NotServer},
      {"mode 5 (broadcast)", Reply(0, 5, 1, kNonce, kServerTime), NtpVerdict::NotServer},
      {"leap indicator 3", Reply(3, 4, 1, kNonce, kServerTime), NtpVerdict::Unsynchronised},
      {"stratum 0: kiss of death", Reply(0, 4, 0, kNonce, kServerTime), NtpVerdict::KissOfDeath},
      {"stratum 16", Reply(0, 4, 16, kNonce, kServerTime), NtpVerdict::BadStratum},
      // 10
      {"stratum 255", Reply(0, 4, 255, kNonce, kServerTime), NtpVerdict::BadStratum},
      {"transmit time 0", Reply(0, 4, 1, kNonce, 0), NtpVerdict::NoTransmitTime},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const NtpReply reply = CheckNtpReply(row.datagram, kNonce);
    EXPECT_EQ(row.verdict, reply.verdict);
    if (row.verdict == NtpVerdict::Usable) {
      EXPECT_EQ(kServerTimeUnixMs, reply.transmitUnixMs);
      EXPECT_EQ(kServerTimeUnixMs - 250, reply.receiveUnixMs);
    }
  }
}

TEST(NtpReplyTest, TimestampsOfBothErasBecomeUnixMilliseconds) {
  struct Row {
    uint64_t timestamp;
    int64_t unixMs;
  };
  const Row rows[] = {
      {uint64_t{2'208'988'800} << 32, 0},                                   // 1970-01-01
      {kServerTime, kServerTimeUnixMs},                                     // 2026-12-14 15:00:00.5
      {(uint64_t{4'294'967'295} << 32) | 0xFFFF'FFFFu, 2'085'978'495'999},  // 2036-02-07 06:28:15.999
      {0x0000'0001'0000'0000u, 2'085'978'497'000},                          // the next era's second 1
      {uint64_t{0x7FFF'FFFF} << 32, 4'233'462'143'000},                     // its last reading taken so
      {uint64_t{0x8000'0000} << 32, -61'505'152'000},                       // 1968-01-20 03:14:08
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.timestamp);
    EXPECT_EQ(row.unixMs, NtpTimestampToUnixMs(row.timestamp));
  }
}

TEST(NtpReplyTest, RoundTripLeavesOutTheServersHoldingTimeAndHalfOfItIsAdded) {
  struct Row {
    const char* what;
    int64_t held;        // transmit less receive, on the server's clock
    uint64_t elapsedMs;  // request sent to reply received, on ours
    uint64_t roundTrip;
  };
  const Row rows[] = {
      {"84 ms on the way, 250 held", 250, 334, 84},
      {"held nothing", 0, 40, 40},
      {"claims to have held longer than it all took", 500, 300, 0},
      {"claims a negative hold", -100, 60, 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NtpReply reply{NtpVerdict::Usable, kServerTimeUnixMs - row.held, kServerTimeUnixMs};
    const NtpMeasurement measured = MeasureNtpReply(reply, 10'000, 10'000 + row.elapsedMs);
    EXPECT_EQ(row.roundTrip, measured.roundTripMs);
    EXPECT_EQ(FromUnixMilliseconds(kServerTimeUnixMs + static_cast<int64_t>(row.roundTrip / 2)),
              measured.serverTimeAtReceipt);
  }
  const NtpMeasurement measured =
      MeasureNtpReply({NtpVerdict::Usable, kServerTimeUnixMs - 250, kServerTimeUnixMs}, 10'000, 10'334);
  EXPECT_EQ((system::UtcTime{2026, 12, 14, 15, 0, 0, 542}), measured.serverTimeAtReceipt);
}

}  // namespace
}  // namespace tovrek::timesync
