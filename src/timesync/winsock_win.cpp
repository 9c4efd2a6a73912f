#include "timesync/winsock_win.h"

namespace tovrek::timesync {

std::shared_ptr<WinsockLibrary> WinsockLibrary::Acquire() {
  // Users acquire it on the window thread; lookup threads only hold copies they were given.
  static std::weak_ptr<WinsockLibrary> running;
  if (auto library = running.lock()) return library;
  WSADATA data{};
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return nullptr;
  std::shared_ptr<WinsockLibrary> library(new WinsockLibrary);
  running = library;
  return library;
}

WinsockLibrary::~WinsockLibrary() { ::WSACleanup(); }

}  // namespace tovrek::timesync
