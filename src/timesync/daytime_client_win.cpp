#include "timesync/daytime_client_win.h"

#include <mutex>
#include <utility>

#include "win/text.h"
#include "win/worker_thread.h"

namespace tovrek::timesync {
namespace {

constexpr wchar_t kClassName[] = L"TovrekDaytimeClient";
constexpr UINT kLookupDone = WM_APP + 1;   // wParam: the connection id
constexpr UINT kPostedError = WM_APP + 2;  // wParam: the connection id
constexpr UINT kPostedSent = WM_APP + 3;   // wParam: the connection id (a UDP request went out)
// Each connection's socket reports with a message of its own (by its id), so an event still queued for a
// closed socket is never taken for one of a new socket that got the same handle.
constexpr UINT kSocketMessageBase = WM_APP + 0x100;
constexpr UINT kSocketMessageCount = 0x1000;
constexpr int kReadChunk = 512;
constexpr int kMaxReadsAtClose = 8;

UINT SocketMessage(uint64_t id) { return kSocketMessageBase + static_cast<UINT>(id % kSocketMessageCount); }

}  // namespace

// One host lookup, shared by the worker thread that runs it and the connection that waits for it. When the
// connection goes first, the worker finds it abandoned and posts nothing.
struct DaytimeClient::Lookup {
  std::mutex mutex;
  bool abandoned = false;
  bool done = false;
  bool found = false;
  sockaddr_storage address{};
  int addressLength = 0;
};

struct DaytimeClient::Connection {
  ConnectionId id = 0;
  bool datagrams = false;  // UDP (NTP)
  std::shared_ptr<Lookup> lookup;
  UniqueSocket socket;

  ~Connection() {
    std::lock_guard lock(lookup->mutex);
    lookup->abandoned = true;
  }
};

DaytimeClient::DaytimeClient(Listener& listener) : listener_(listener), winsock_(WinsockLibrary::Acquire()) {
  CreateArgs args;
  args.className = kClassName;
  args.style = 0;
  args.parent = HWND_MESSAGE;
  Create(args);
}

DaytimeClient::~DaytimeClient() {
  CloseAll();
  Destroy();
}

DaytimeClient::Connection* DaytimeClient::Find(ConnectionId id) {
  const auto found = connections_.find(id);
  return found == connections_.end() ? nullptr : found->second.get();
}

void DaytimeClient::PostError(ConnectionId id) { ::PostMessageW(hwnd(), kPostedError, static_cast<WPARAM>(id), 0); }
void DaytimeClient::PostSent(ConnectionId id) { ::PostMessageW(hwnd(), kPostedSent, static_cast<WPARAM>(id), 0); }

std::size_t DaytimeClient::OpenSockets() const {
  std::size_t count = 0;
  for (const auto& [id, connection] : connections_) count += static_cast<bool>(connection->socket);
  return count;
}

void DaytimeClient::Resolve(ConnectionId id, const std::string& host, uint16_t port, TimeProtocol protocol) {
  auto connection = std::make_unique<Connection>();
  connection->id = id;
  const bool datagrams = connection->datagrams = protocol == TimeProtocol::Ntp;
  connection->lookup = std::make_shared<Lookup>();
  std::shared_ptr<Lookup> lookup = connection->lookup;
  connections_[id] = std::move(connection);
  if (!winsock_ || !hwnd()) {
    PostError(id);
    return;
  }
  const bool started = win::RunOnWorkerThread([lookup, library = winsock_, window = hwnd(), id, host = win::Widen(host),
                                               service = std::to_wstring(port), datagrams] {
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = datagrams ? SOCK_DGRAM : SOCK_STREAM;
    hints.ai_protocol = datagrams ? IPPROTO_UDP : IPPROTO_TCP;
    ADDRINFOW* results = nullptr;
    const bool ok = ::GetAddrInfoW(host.c_str(), service.c_str(), &hints, &results) == 0 && results;
    // An IPv4 address where there is one: it works on every network; IPv6 may be listed yet unreachable.
    const ADDRINFOW* chosen = results;
    for (const ADDRINFOW* entry = results; ok && entry; entry = entry->ai_next) {
      if (entry->ai_family == AF_INET) {
        chosen = entry;
        break;
      }
    }
    std::lock_guard lock(lookup->mutex);
    lookup->done = true;
    if (ok && chosen->ai_addrlen <= sizeof lookup->address) {
      lookup->found = true;
      memcpy(&lookup->address, chosen->ai_addr, chosen->ai_addrlen);
      lookup->addressLength = static_cast<int>(chosen->ai_addrlen);
    }
    if (results) ::FreeAddrInfoW(results);
    if (!lookup->abandoned) ::PostMessageW(window, kLookupDone, static_cast<WPARAM>(id), 0);
  });
  if (!started) PostError(id);
}

void DaytimeClient::OnLookupDone(ConnectionId id) {
  Connection* connection = Find(id);
  if (!connection) return;
  bool found = false;
  {
    std::lock_guard lock(connection->lookup->mutex);
    found = connection->lookup->found;
  }
  if (found)
    listener_.OnResolved(id);
  else
    listener_.OnError(id);
}

void DaytimeClient::Connect(ConnectionId id, const std::string& request) {
  Connection* connection = Find(id);
  if (!connection) return;
  sockaddr_storage address{};
  int length = 0;
  {
    std::lock_guard lock(connection->lookup->mutex);
    if (!connection->lookup->found || connection->socket) {
      PostError(id);
      return;
    }
    address = connection->lookup->address;
    length = connection->lookup->addressLength;
  }
  if (connection->datagrams) {
    // The socket is connected to the server's address, so that only its datagrams are received.
    connection->socket.reset(::socket(address.ss_family, SOCK_DGRAM, IPPROTO_UDP));
    if (!connection->socket || ::WSAAsyncSelect(connection->socket.get(), hwnd(), SocketMessage(id), FD_READ) != 0 ||
        ::connect(connection->socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::send(connection->socket.get(), request.data(), static_cast<int>(request.size()), 0) !=
            static_cast<int>(request.size())) {
      PostError(id);
      return;
    }
    PostSent(id);
    return;
  }
  connection->socket.reset(::socket(address.ss_family, SOCK_STREAM, IPPROTO_TCP));
  if (!connection->socket ||
      ::WSAAsyncSelect(connection->socket.get(), hwnd(), SocketMessage(id), FD_CONNECT | FD_READ | FD_CLOSE) != 0) {
    PostError(id);
    return;
  }
  if (::connect(connection->socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 &&
      ::WSAGetLastError() != WSAEWOULDBLOCK)
    PostError(id);
}

void DaytimeClient::Close(ConnectionId id) { connections_.erase(id); }

void DaytimeClient::CloseAll() { connections_.clear(); }

void DaytimeClient::OnSocketEvent(UINT message, SOCKET socket, LPARAM lParam) {
  ConnectionId id = 0;
  for (const auto& [candidate, connection] : connections_) {
    if (connection->socket.get() == socket && SocketMessage(candidate) == message) {
      id = candidate;
      break;
    }
  }
  if (id == 0) return;  // a closed connection's late event
  const int error = WSAGETSELECTERROR(lParam);
  char buffer[kReadChunk];
  switch (WSAGETSELECTEVENT(lParam)) {
    case FD_CONNECT:
      if (error != 0)
        listener_.OnError(id);
      else
        listener_.OnConnected(id);
      break;
    case FD_READ: {
      const int received = ::recv(socket, buffer, kReadChunk, 0);
      if (received > 0)
        listener_.OnData(id, std::string_view(buffer, static_cast<std::size_t>(received)));
      else if (received == SOCKET_ERROR && ::WSAGetLastError() != WSAEWOULDBLOCK)
        listener_.OnError(id);
      break;
    }
    case FD_CLOSE: {
      // What the server sent before closing is read first. The listener may close the connection while
      // reading it: it is looked up again after every report.
      for (int reads = 0; reads < kMaxReadsAtClose && Find(id); ++reads) {
        const int received = ::recv(socket, buffer, kReadChunk, 0);
        if (received <= 0) break;
        listener_.OnData(id, std::string_view(buffer, static_cast<std::size_t>(received)));
      }
      if (Find(id)) listener_.OnClosed(id);
      break;
    }
    default:
      break;
  }
}

LRESULT DaytimeClient::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kLookupDone) {
    OnLookupDone(static_cast<ConnectionId>(wParam));
    return 0;
  }
  if (message == kPostedError) {
    if (Find(static_cast<ConnectionId>(wParam))) listener_.OnError(static_cast<ConnectionId>(wParam));
    return 0;
  }
  if (message == kPostedSent) {
    if (Find(static_cast<ConnectionId>(wParam))) listener_.OnConnected(static_cast<ConnectionId>(wParam));
    return 0;
  }
  if (message >= kSocketMessageBase && message < kSocketMessageBase + kSocketMessageCount) {
    OnSocketEvent(message, static_cast<SOCKET>(wParam), lParam);
    return 0;
  }
  return win::Window::OnMessage(message, wParam, lParam);
}

}  // namespace tovrek::timesync
