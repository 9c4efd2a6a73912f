#pragma once
// A listening socket on 127.0.0.1 at a port the system picks, for the tests' daytime servers.
#include <winsock2.h>
#include <ws2tcpip.h>

namespace tovrek::testing {

// Opens the listener (Winsock is the caller's to start); `port` receives its port.
inline SOCKET OpenLoopbackListener(int& port) {
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 16);
  int length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return listener;
}

}  // namespace tovrek::testing
