#pragma once
// Daytime servers for the Win32 tests: each listens on 127.0.0.1 (a port of its own) and serves every
// connection on a thread of its own, the way its kind says, until it is stopped.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "wine/loopback_listener.h"

namespace tovrek::testing {

enum class ServerKind {
  Healthy,       // the reply after `delayMs`, in one piece
  Unhealthy,     // a reply with health "2"
  Silent,        // accepts and says nothing
  SlowDrip,      // the healthy reply a few bytes at a time
  ClosingEarly,  // the first part of a reply, then closes
  Flooding,      // bytes without a line end, as fast as it can
  Garbage,       // a line that is no daytime reply
  Clock,         // at the next whole second of this computer's clock, a healthy reply naming that second
                 // moved by `clockOffsetSeconds`: with no offset, the true time as a NIST server sends it
};

inline constexpr char kServedReply[] = "\n55490 10-10-21 06:30:00 00 0 0 150.0 UTC(NIST) * \n";
inline constexpr char kUnhealthyReply[] = "\n55490 10-10-21 06:30:00 00 0 2 150.0 UTC(NIST) * \n";

class DaytimeTestServer {
 public:
  explicit DaytimeTestServer(ServerKind kind, int delayMs = 0, int clockOffsetSeconds = 0)
      : kind_(kind), delayMs_(delayMs), clockOffsetSeconds_(clockOffsetSeconds) {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = OpenLoopbackListener(port_);
    thread_ = std::thread([this] { AcceptLoop(); });
  }
  ~DaytimeTestServer() {
    stop_ = true;
    thread_.join();
    ::closesocket(listener_);
    ::WSACleanup();
  }
  DaytimeTestServer(const DaytimeTestServer&) = delete;
  DaytimeTestServer& operator=(const DaytimeTestServer&) = delete;

  int port() const { return port_; }
  std::string Address() const { return std::string("127.0.0.1:").append(std::to_string(port_)); }
  int accepted() const { return accepted_; }
  // Connections whose client has closed its end (seen by a read that returns 0 or fails).
  int closedByClient() const { return closedByClient_; }

  // A port on which nobody listens: a connection to it is refused.
  // Its address, "127.0.0.1:port".
  static std::string RefusingAddress() { return std::string("127.0.0.1:").append(std::to_string(RefusingPort())); }
  static int RefusingPort() {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::closesocket(s);
    return ntohs(address.sin_port);
  }

 private:
  void AcceptLoop() {
    std::vector<std::thread> sessions;
    while (!stop_) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(listener_, &readable);
      timeval wait{0, 20'000};
      if (::select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
      SOCKET client = ::accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) continue;
      ++accepted_;
      sessions.emplace_back([this, client] { Serve(client); });
    }
    for (std::thread& session : sessions) session.join();
  }

  void Pause(int ms) {
    for (int waited = 0; waited < ms && !stop_; waited += 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bool Send(SOCKET client, std::string_view bytes) {
    return ::send(client, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
  }

  void Serve(SOCKET client) {
    DWORD timeoutMs = 50;
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    Pause(delayMs_);
    const std::string reply = kServedReply;
    bool closeNow = true;
    switch (kind_) {
      case ServerKind::Healthy:
        Send(client, reply);
        break;
      case ServerKind::Unhealthy:
        Send(client, kUnhealthyReply);
        break;
      case ServerKind::Silent:
        closeNow = false;
        break;
      case ServerKind::SlowDrip:
        for (std::size_t at = 0; at < reply.size() && !stop_; at += 7) {
          Send(client, std::string_view(reply).substr(at, 7));
          Pause(15);
        }
        break;
      case ServerKind::ClosingEarly:
        Send(client, std::string_view(reply).substr(0, 20));
        break;
      case ServerKind::Flooding: {
        const std::string block(1024, 'x');
        while (!stop_ && Send(client, block)) {
        }
        closeNow = false;
        break;
      }
      case ServerKind::Garbage:
        Send(client, "HELLO, THIS IS NOT THE TIME\r\n");
        break;
      case ServerKind::Clock:
        Send(client, ClockReplyOnTheSecond());
        break;
    }
    if (!closeNow) {
      // Waits for the client to close its end (or for the stop).
      char buffer[64];
      while (!stop_) {
        const int received = ::recv(client, buffer, sizeof buffer, 0);
        if (received == 0 || (received < 0 && ::WSAGetLastError() != WSAETIMEDOUT)) {
          ++closedByClient_;
          break;
        }
      }
    }
    ::closesocket(client);
  }

  // 100 ns intervals since 1601 on this computer's clock.
  static ULONGLONG ClockNow() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  }

  // Waits for the next whole second and names it: the on-time marker leaves as the second begins.
  std::string ClockReplyOnTheSecond() {
    constexpr ULONGLONG kSecond = 10'000'000;
    const ULONGLONG next = (ClockNow() / kSecond + 1) * kSecond;
    std::this_thread::sleep_for(std::chrono::microseconds((next - ClockNow()) / 10));
    while (ClockNow() < next) std::this_thread::yield();
    const auto second = static_cast<LONGLONG>(ClockNow() / kSecond) + clockOffsetSeconds_;
    const ULONGLONG named = static_cast<ULONGLONG>(second) * kSecond;
    FILETIME file{static_cast<DWORD>(named), static_cast<DWORD>(named >> 32)};
    SYSTEMTIME utc{};
    ::FileTimeToSystemTime(&file, &utc);
    constexpr ULONGLONG kDay = 86'400 * kSecond;
    constexpr ULONGLONG kDaysFrom1601ToMjdZero = 94'187;  // 1858-11-17
    char line[80];
    std::snprintf(line, sizeof line, "\n%05llu %02u-%02u-%02u %02u:%02u:%02u 00 0 0 150.0 UTC(NIST) * \n",
                  named / kDay - kDaysFrom1601ToMjdZero, utc.wYear % 100u, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute,
                  utc.wSecond);
    return line;
  }

  ServerKind kind_;
  int delayMs_;
  int clockOffsetSeconds_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> closedByClient_{0};
  std::thread thread_;
};

}  // namespace tovrek::testing
