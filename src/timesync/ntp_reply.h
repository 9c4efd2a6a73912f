#pragma once
// The SNTP v4 exchange (RFC 4330) with an NTP server over UDP: the client's request, and the checks of the
// server's reply. Timestamps are NTP's: seconds since 1900 in the upper 32 bits, the fraction of a second in
// the lower 32; a reading whose top bit is clear is taken to be in the era that starts in 2036.
//
// The request carries no clock reading of ours: its transmit timestamp is a number the caller chose at random,
// which the reply must give back as its origin timestamp. The round trip is measured on the caller's own
// steady clock, from the request sent to the reply received.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "system/utc_time.h"

namespace tovrek::timesync {

inline constexpr std::size_t kNtpPacketBytes = 48;

// A client-mode request (version 4, mode 3) whose transmit timestamp is `nonce`.
std::string MakeNtpRequest(uint64_t nonce);

enum class NtpVerdict {
  Usable,          // every check passed
  TooShort,        // fewer than 48 bytes
  NotOurs,         // the origin timestamp is not our request's: an old or forged reply, to be ignored
  NotServer,       // the mode is not 4 (server)
  Unsynchronised,  // the leap indicator is 3: the server's own clock is not set
  KissOfDeath,     // stratum 0: the server asks us to stop (or go elsewhere)
  BadStratum,      // stratum 16 or more
  NoTransmitTime,  // the transmit timestamp is 0
};

struct NtpReply {
  NtpVerdict verdict = NtpVerdict::TooShort;
  int64_t receiveUnixMs = 0;   // T2: the server's clock when the request arrived (Usable only)
  int64_t transmitUnixMs = 0;  // T3: the server's clock when the reply left (Usable only)
};

// The reply `datagram` to the request made with `nonce`, checked in the order of NtpVerdict.
NtpReply CheckNtpReply(std::string_view datagram, uint64_t nonce);

// An NTP timestamp as milliseconds since 1970 (UTC), rounded down.
int64_t NtpTimestampToUnixMs(uint64_t timestamp);

// What a usable reply tells, with the request sent at `sentMs` and the reply received at `receivedMs` on the
// caller's steady clock: the round trip less the server's own time holding the request, and the server's time
// at the moment the reply was received (its transmit time plus half that round trip).
struct NtpMeasurement {
  uint64_t roundTripMs = 0;
  system::UtcTime serverTimeAtReceipt;
};
NtpMeasurement MeasureNtpReply(const NtpReply& reply, uint64_t sentMs, uint64_t receivedMs);

}  // namespace tovrek::timesync
