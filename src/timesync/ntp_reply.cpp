#include "timesync/ntp_reply.h"

#include <algorithm>

#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {
namespace {

constexpr std::size_t kOriginAt = 24;
constexpr std::size_t kReceiveAt = 32;
constexpr std::size_t kTransmitAt = 40;
constexpr int64_t kSecondsFrom1900To1970 = 2'208'988'800;
constexpr int64_t kSecondsPerEra = int64_t{1} << 32;

uint64_t ReadTimestamp(std::string_view datagram, std::size_t at) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value = (value << 8) | static_cast<uint8_t>(datagram[at + i]);
  return value;
}

}  // namespace

std::string MakeNtpRequest(uint64_t nonce) {
  std::string request(kNtpPacketBytes, '\0');
  request[0] = static_cast<char>((0 << 6) | (4 << 3) | 3);  // no leap warning, version 4, client
  for (std::size_t i = 0; i < 8; ++i) request[kTransmitAt + i] = static_cast<char>(nonce >> (56 - 8 * i));
  return request;
}

int64_t NtpTimestampToUnixMs(uint64_t timestamp) {
  int64_t seconds = static_cast<int64_t>(timestamp >> 32);
  if (seconds < (int64_t{1} << 31)) seconds += kSecondsPerEra;  // from 2036-02-07 on, the count starts again
  const int64_t fractionMs = static_cast<int64_t>(((timestamp & 0xFFFF'FFFFu) * 1000) >> 32);
  return (seconds - kSecondsFrom1900To1970) * 1000 + fractionMs;
}

NtpReply CheckNtpReply(std::string_view datagram, uint64_t nonce) {
  NtpReply reply;
  if (datagram.size() < kNtpPacketBytes) return reply;
  const auto first = static_cast<uint8_t>(datagram[0]);
  const int leap = first >> 6;
  const int mode = first & 7;
  const auto stratum = static_cast<uint8_t>(datagram[1]);
  const uint64_t transmit = ReadTimestamp(datagram, kTransmitAt);
  if (ReadTimestamp(datagram, kOriginAt) != nonce) {
    reply.verdict = NtpVerdict::NotOurs;
  } else if (mode != 4) {
    reply.verdict = NtpVerdict::NotServer;
  } else if (leap == 3) {
    reply.verdict = NtpVerdict::Unsynchronised;
  } else if (stratum == 0) {
    reply.verdict = NtpVerdict::KissOfDeath;
  } else if (stratum > 15) {
    reply.verdict = NtpVerdict::BadStratum;
  } else if (transmit == 0) {
    reply.verdict = NtpVerdict::NoTransmitTime;
  } else {
    reply.verdict = NtpVerdict::Usable;
    reply.receiveUnixMs = NtpTimestampToUnixMs(ReadTimestamp(datagram, kReceiveAt));
    reply.transmitUnixMs = NtpTimestampToUnixMs(transmit);
  }
  return reply;
}

NtpMeasurement MeasureNtpReply(const NtpReply& reply, uint64_t sentMs, uint64_t receivedMs) {
  const int64_t elapsed = receivedMs > sentMs ? static_cast<int64_t>(receivedMs - sentMs) : 0;
  // A server that claims to have held the request longer than the whole exchange took is not believed.
  const int64_t held = std::clamp<int64_t>(reply.transmitUnixMs - reply.receiveUnixMs, 0, elapsed);
  NtpMeasurement measurement;
  measurement.roundTripMs = static_cast<uint64_t>(elapsed - held);
  measurement.serverTimeAtReceipt =
      FromUnixMilliseconds(reply.transmitUnixMs + static_cast<int64_t>(measurement.roundTripMs / 2));
  return measurement;
}

}  // namespace tovrek::timesync
