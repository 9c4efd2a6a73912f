#pragma once
// Carries out a clock synchronisation session with real sockets (DaytimeClient), the system's clocks and the
// clock setter, for the time window and for "/synctime". What is to be shown, asked or timed is the host's:
// the window shows it in its labels and a message box, the command line prints it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/clock_setter.h"
#include "system/services.h"
#include "timesync/daytime_client_win.h"
#include "timesync/sync_session.h"

namespace tovrek::timesync {

class SyncDriver : private DaytimeClient::Listener {
 public:
  class Host {
   public:
    virtual void ShowStatus(std::string_view text) = 0;   // a new status; the details line is cleared
    virtual void ShowDetails(std::string_view text) = 0;  // the line under the status
    virtual void ShowLocalTime() = 0;
    // The session is over; the driver is not used again from inside this call.
    virtual void CloseWindow() = 0;
    // The question before a large change: true for Yes.
    virtual bool ConfirmChange(std::string_view question) = 0;
    // The session's next moment: call Tick at it (none: nothing waits for time).
    virtual void WakeAfter(std::optional<uint64_t> delayMs) = 0;

   protected:
    ~Host() = default;
  };

  SyncDriver(Host& host, system::Clock& clock, system::SystemClockSetter& setter, SessionTimings timings);

  void Start(const std::vector<ServerAddress>& servers);
  void Tick();
  void CloseRequested();

  const SyncSession& session() const { return session_; }
  std::size_t OpenSockets() const { return client_.OpenSockets(); }
  // Every connection ends (the window is going).
  void CloseAll() { client_.CloseAll(); }

 private:
  // Carries out the session's actions in order (setting the clock brings more), then waits for its next moment.
  void Run(Actions actions);
  ClockChange SetClock(const SetClockAction& set);

  void OnResolved(ConnectionId id) override;
  void OnConnected(ConnectionId id) override;
  void OnData(ConnectionId id, std::string_view bytes) override;
  void OnClosed(ConnectionId id) override;
  void OnError(ConnectionId id) override;

  Host& host_;
  system::Clock& clock_;
  system::SystemClockSetter& setter_;
  SyncSession session_;
  DaytimeClient client_;
};

// A number no one outside this process can guess, for the NTP requests.
uint64_t RandomNonceSeed();

}  // namespace tovrek::timesync
