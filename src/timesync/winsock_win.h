#pragma once
// Winsock for the program: one library start (WSAStartup) shared by everything that uses sockets and ended
// (WSACleanup) when the last user lets go, and the owner of one socket.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>

#include "win/unique_handle.h"

namespace tovrek::timesync {

class WinsockLibrary {
 public:
  // The running library, started on first use; null when Winsock 2.2 could not be started.
  static std::shared_ptr<WinsockLibrary> Acquire();
  ~WinsockLibrary();
  WinsockLibrary(const WinsockLibrary&) = delete;
  WinsockLibrary& operator=(const WinsockLibrary&) = delete;

 private:
  WinsockLibrary() = default;
};

struct SocketTraits {
  using Handle = SOCKET;
  static Handle Invalid() noexcept { return INVALID_SOCKET; }
  static void Close(Handle s) noexcept { ::closesocket(s); }
};
using UniqueSocket = win::UniqueHandle<SocketTraits>;

}  // namespace tovrek::timesync
