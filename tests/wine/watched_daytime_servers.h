#pragma once
// Bad daytime servers that watch how their connections end, for the Win32 tests. Each listens on 127.0.0.1 (a
// port of its own); all are served by one thread of the system's own, with non-blocking sockets and select: no
// thread comes and goes per connection (see win/worker_thread.h for why that matters under Wine). Every
// connection is recorded: when it was accepted, and when it ended: when the server saw the client's close (a
// read that returns 0 or fails, a write refused with a reset), or when the server itself closed or reset it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "win/unique_handle.h"
#include "wine/loopback_listener.h"

namespace tovrek::testing {

struct BadServer {
  enum class Ending {
    WaitForClient,  // keeps the connection open until the client closes it
    Close,          // closes it once every byte is sent
    Reset,          // resets it once every byte is sent
  };
  const char* what;
  std::string bytes;  // sent as fast as the client takes them, or a byte at a time (dripMs)
  Ending ending = Ending::WaitForClient;
  int dripMs = 0;
};

struct WatchedConnection {
  std::size_t server = 0;  // its index in the table
  ULONGLONG acceptedAtMs = 0;
  ULONGLONG endedAtMs = 0;  // 0 while it is open
  bool endedByClient = false;
};

class WatchedDaytimeServers {
 public:
  explicit WatchedDaytimeServers(std::vector<BadServer> servers) : servers_(std::move(servers)) {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    for (std::size_t i = 0; i < servers_.size(); ++i) {
      int port = 0;
      listeners_.push_back(OpenLoopbackListener(port));
      ports_.push_back(port);
    }
    thread_.reset(::CreateThread(nullptr, 0, &WatchedDaytimeServers::Run, this, 0, nullptr));
  }
  ~WatchedDaytimeServers() {
    stop_ = true;
    ::WaitForSingleObject(thread_.get(), INFINITE);
    for (SOCKET listener : listeners_) ::closesocket(listener);
    ::WSACleanup();
  }
  WatchedDaytimeServers(const WatchedDaytimeServers&) = delete;
  WatchedDaytimeServers& operator=(const WatchedDaytimeServers&) = delete;

  std::size_t size() const { return servers_.size(); }
  const BadServer& server(std::size_t index) const { return servers_[index]; }
  std::string Address(std::size_t index) const {
    return std::string("127.0.0.1:").append(std::to_string(ports_[index]));
  }
  // Every connection so far, in the order they were accepted.
  std::vector<WatchedConnection> Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
  }

 private:
  struct Live {
    SOCKET socket;
    std::size_t record;
    std::size_t sent = 0;
    ULONGLONG nextDripAtMs = 0;
  };

  static DWORD WINAPI Run(void* self) {
    static_cast<WatchedDaytimeServers*>(self)->Serve();
    return 0;
  }

  void Serve() {
    std::vector<Live> live;
    while (!stop_) {
      fd_set readable, writable;
      FD_ZERO(&readable);
      FD_ZERO(&writable);
      for (SOCKET listener : listeners_) FD_SET(listener, &readable);
      const ULONGLONG now = ::GetTickCount64();
      for (const Live& connection : live) {
        FD_SET(connection.socket, &readable);
        if (HasBytesDue(connection, now)) FD_SET(connection.socket, &writable);
      }
      timeval wait{0, 10'000};
      if (::select(0, &readable, &writable, nullptr, &wait) < 0) continue;
      for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (FD_ISSET(listeners_[i], &readable)) Accept(i, live);
      }
      for (std::size_t i = 0; i < live.size();) {
        if (Step(live[i], FD_ISSET(live[i].socket, &readable), FD_ISSET(live[i].socket, &writable))) {
          ++i;
        } else {
          live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
    for (const Live& connection : live) ::closesocket(connection.socket);
  }

  bool HasBytesDue(const Live& connection, ULONGLONG now) const {
    const BadServer& server = servers_[Record(connection).server];
    return connection.sent < server.bytes.size() && now >= connection.nextDripAtMs;
  }
  WatchedConnection& Record(const Live& connection) { return connections_[connection.record]; }
  const WatchedConnection& Record(const Live& connection) const { return connections_[connection.record]; }

  void Accept(std::size_t server, std::vector<Live>& live) {
    SOCKET socket = ::accept(listeners_[server], nullptr, nullptr);
    if (socket == INVALID_SOCKET) return;
    u_long nonBlocking = 1;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
    std::lock_guard lock(mutex_);
    connections_.push_back({.server = server, .acceptedAtMs = ::GetTickCount64()});
    live.push_back({socket, connections_.size() - 1});
  }

  // One turn of a connection; false once it has ended (and its socket is closed).
  bool Step(Live& connection, bool readable, bool writable) {
    std::lock_guard lock(mutex_);
    const BadServer& server = servers_[Record(connection).server];
    if (readable && ClientHasClosed(connection.socket)) return End(connection, true);
    if (writable) {
      const std::size_t left = server.bytes.size() - connection.sent;
      const int chunk = static_cast<int>(server.dripMs > 0 ? 1 : std::min<std::size_t>(left, 64 * 1024));
      const int sent = ::send(connection.socket, server.bytes.data() + connection.sent, chunk, 0);
      if (sent > 0) {
        connection.sent += static_cast<std::size_t>(sent);
        connection.nextDripAtMs = ::GetTickCount64() + static_cast<ULONGLONG>(server.dripMs);
      } else if (::WSAGetLastError() != WSAEWOULDBLOCK) {
        return End(connection, true);  // refused: the client has reset the connection
      }
    }
    if (connection.sent < server.bytes.size() || server.ending == BadServer::Ending::WaitForClient) return true;
    if (server.ending == BadServer::Ending::Reset) {
      const linger abortive{1, 0};
      ::setsockopt(connection.socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive), sizeof abortive);
    }
    return End(connection, false);
  }

  // The client has closed its end: a read finds the end of the stream or an error.
  static bool ClientHasClosed(SOCKET socket) {
    char buffer[256];
    const int received = ::recv(socket, buffer, sizeof buffer, 0);
    return received == 0 || (received < 0 && ::WSAGetLastError() != WSAEWOULDBLOCK);
  }

  bool End(Live& connection, bool byClient) {
    WatchedConnection& record = Record(connection);
    record.endedAtMs = ::GetTickCount64();
    record.endedByClient = byClient;
    ::closesocket(connection.socket);
    return false;
  }

  std::vector<BadServer> servers_;
  std::vector<SOCKET> listeners_;
  std::vector<int> ports_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<WatchedConnection> connections_;
  win::UniqueHandleKernel thread_;
};

}  // namespace tovrek::testing
