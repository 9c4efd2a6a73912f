#pragma once
// An NTP server for the Win32 tests: a UDP socket on 127.0.0.1 (a port of its own) that answers every request
// on a thread of the system's own, with the time it is told (or this computer's clock, moved by an offset).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "system/utc_time.h"
#include "timesync/utc_arithmetic.h"
#include "win/unique_handle.h"

namespace tovrek::testing {

class NtpTestServer {
 public:
  enum class Kind {
    Fixed,   // names `fixed` as the time the reply left, having held the request 0 ms
    Clock,   // names this computer's clock moved by `offsetMs`
    Silent,  // receives and never answers
  };

  explicit NtpTestServer(Kind kind, system::UtcTime fixed = {}, int64_t offsetMs = 0)
      : kind_(kind), fixedUnixMs_(timesync::ToUnixMilliseconds(fixed)), offsetMs_(offsetMs) {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    DWORD timeoutMs = 20;
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    thread_.reset(::CreateThread(nullptr, 0, &NtpTestServer::Run, this, 0, nullptr));
  }
  ~NtpTestServer() {
    stop_ = true;
    ::WaitForSingleObject(thread_.get(), INFINITE);
    ::closesocket(socket_);
    ::WSACleanup();
  }
  NtpTestServer(const NtpTestServer&) = delete;
  NtpTestServer& operator=(const NtpTestServer&) = delete;

  int port() const { return port_; }
  // Its entry in the Servers setting.
  std::string Entry() const { return "ntp:127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

 private:
  static DWORD WINAPI Run(void* self) {
    static_cast<NtpTestServer*>(self)->Serve();
    return 0;
  }

  static int64_t ClockNowUnixMs() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<int64_t>((ticks - 116'444'736'000'000'000ULL) / 10'000);
  }
  static uint64_t Timestamp(int64_t unixMs) {
    const auto seconds = static_cast<uint64_t>(unixMs / 1000 + 2'208'988'800);
    return (seconds << 32) | (((static_cast<uint64_t>(unixMs % 1000) << 32) + 999) / 1000);
  }
  static void Put(char* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>(value >> (56 - 8 * i));
  }

  void Serve() {
    char request[512];
    while (!stop_) {
      sockaddr_in from{};
      int fromLength = sizeof from;
      const int received =
          ::recvfrom(socket_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (received < 48) continue;
      ++requests_;
      if (kind_ == Kind::Silent) continue;
      const int64_t now = kind_ == Kind::Fixed ? fixedUnixMs_ : ClockNowUnixMs() + offsetMs_;
      char reply[48]{};
      reply[0] = static_cast<char>((0 << 6) | (4 << 3) | 4);  // no leap warning, version 4, server
      reply[1] = 1;                                           // stratum 1
      std::memcpy(reply + 24, request + 40, 8);               // the origin: the request's transmit timestamp
      Put(reply + 32, Timestamp(now));
      Put(reply + 40, Timestamp(now));
      ::sendto(socket_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
  }

  Kind kind_;
  int64_t fixedUnixMs_;
  int64_t offsetMs_;
  SOCKET socket_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  win::UniqueHandleKernel thread_;
};

}  // namespace tovrek::testing
