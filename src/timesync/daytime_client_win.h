#pragma once
// The time client's sockets: host names looked up on worker threads, TCP connections (daytime) and UDP
// exchanges (NTP) made and read in the background with their events posted to a message-only window
// (WSAAsyncSelect), every socket owned by its connection and closed with it. Events come back to the listener on the
// window thread, one at a time; the listener may close connections (any of them) from inside an event.
#include <winsock2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "timesync/time_servers.h"
#include "timesync/winsock_win.h"
#include "win/window.h"

namespace tovrek::timesync {

class DaytimeClient : private win::Window {
 public:
  using ConnectionId = uint64_t;

  class Listener {
   public:
    virtual void OnResolved(ConnectionId id) = 0;
    virtual void OnConnected(ConnectionId id) = 0;
    virtual void OnData(ConnectionId id, std::string_view bytes) = 0;
    virtual void OnClosed(ConnectionId id) = 0;  // by the server, after all its data was reported
    virtual void OnError(ConnectionId id) = 0;   // the lookup, the connection or a read failed

   protected:
    ~Listener() = default;
  };

  explicit DaytimeClient(Listener& listener);
  ~DaytimeClient() override;

  // Starts looking `host` up for a new connection `id` (ids are never reused); OnResolved or OnError follows.
  // A daytime connection is made over TCP, an NTP one over UDP.
  void Resolve(ConnectionId id, const std::string& host, uint16_t port, TimeProtocol protocol = TimeProtocol::Daytime);
  // Connects a resolved connection and sends `request`; OnConnected (UDP: once the request is sent), then
  // OnData (UDP: one datagram each) and OnClosed (TCP only), or OnError follow.
  void Connect(ConnectionId id, const std::string& request = {});
  // Closes the connection and forgets it: nothing more is reported for it.
  void Close(ConnectionId id);
  void CloseAll();

  std::size_t Connections() const { return connections_.size(); }
  // Sockets open now (connections past their lookup).
  std::size_t OpenSockets() const;

 private:
  struct Lookup;
  struct Connection;

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLookupDone(ConnectionId id);
  void OnSocketEvent(UINT message, SOCKET socket, LPARAM lParam);
  Connection* Find(ConnectionId id);
  // Reports an error from outside the caller's call, so the listener is never re-entered.
  void PostError(ConnectionId id);
  void PostSent(ConnectionId id);

  Listener& listener_;
  std::shared_ptr<WinsockLibrary> winsock_;
  std::map<ConnectionId, std::unique_ptr<Connection>> connections_;
};

}  // namespace tovrek::timesync
