// The NTP reply checks on any datagram a server could send. The first 8 bytes are the nonce of our request,
// the rest the datagram. A reply taken as usable passes every check in its own bytes, and what is measured
// from it stays within the exchange.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "timesync/ntp_reply.h"
#include "timesync/utc_arithmetic.h"

using namespace tovrek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  uint64_t nonce = 0;
  for (int i = 0; i < 8; ++i) nonce = (nonce << 8) | data[i];
  const std::string_view datagram(reinterpret_cast<const char*>(data + 8), size - 8);

  const timesync::NtpReply reply = timesync::CheckNtpReply(datagram, nonce);
  if (datagram.size() < timesync::kNtpPacketBytes) {
    FUZZ_CHECK(reply.verdict == timesync::NtpVerdict::TooShort, "a short datagram judged");
    return 0;
  }
  const auto byte = [&](std::size_t at) { return static_cast<uint8_t>(datagram[at]); };
  uint64_t origin = 0, transmit = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    origin = (origin << 8) | byte(24 + i);
    transmit = (transmit << 8) | byte(40 + i);
  }
  if (origin != nonce) {
    FUZZ_CHECK(reply.verdict == timesync::NtpVerdict::NotOurs, "a reply to another request judged ours");
    return 0;
  }
  if (reply.verdict != timesync::NtpVerdict::Usable) return 0;
  FUZZ_CHECK((byte(0) & 7) == 4, "a reply taken that is not in server mode");
  FUZZ_CHECK((byte(0) >> 6) != 3, "a reply taken from an unsynchronised server");
  FUZZ_CHECK(byte(1) >= 1 && byte(1) <= 15, "a reply taken with a stratum out of 1-15");
  FUZZ_CHECK(transmit != 0, "a reply taken without a transmit time");
  FUZZ_CHECK(reply.transmitUnixMs == timesync::NtpTimestampToUnixMs(transmit), "the transmit time misread");

  // The exchange took from 0 to about 65 s on our clock (the last two bytes of the datagram).
  const uint64_t elapsed = (static_cast<uint64_t>(byte(datagram.size() - 2)) << 8) | byte(datagram.size() - 1);
  const timesync::NtpMeasurement measured = timesync::MeasureNtpReply(reply, 1'000, 1'000 + elapsed);
  FUZZ_CHECK(measured.roundTripMs <= elapsed, "a round trip longer than the exchange");
  const int64_t told = timesync::ToUnixMilliseconds(measured.serverTimeAtReceipt);
  FUZZ_CHECK(told >= reply.transmitUnixMs && told <= reply.transmitUnixMs + static_cast<int64_t>(elapsed / 2),
             "the server's time moved by more than half the exchange");
  FUZZ_CHECK(timesync::IsValidUtc(measured.serverTimeAtReceipt), "a server time that does not exist");
  return 0;
}
