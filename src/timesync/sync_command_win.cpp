#include "timesync/sync_command_win.h"

#include <windows.h>

#include <optional>
#include <string>

#include "config/settings_win.h"
#include "timesync/sync_driver_win.h"
#include "timesync/time_servers.h"
#include "win/text.h"

namespace tovrek::timesync {
namespace {

// Nothing is shown; the outcome is read from the session once it is there.
class QuietHost : public SyncDriver::Host {
 public:
  explicit QuietHost(system::Clock& clock) : clock_(clock) {}
  void ShowStatus(std::string_view) override {}
  void ShowDetails(std::string_view) override {}
  void ShowLocalTime() override {}
  void CloseWindow() override { closed = true; }
  bool ConfirmChange(std::string_view) override { return false; }
  void WakeAfter(std::optional<uint64_t> delayMs) override {
    wakeAtMs = delayMs ? std::optional<uint64_t>(clock_.MonotonicMs() + *delayMs) : std::nullopt;
  }

  bool closed = false;
  std::optional<uint64_t> wakeAtMs;

 private:
  system::Clock& clock_;
};

bool IsOutcome(SessionState state) {
  return state == SessionState::Done || state == SessionState::Failed || state == SessionState::Refused ||
         state == SessionState::Declined;
}

}  // namespace

SyncCommandOutcome SynchroniseFromCommandLine(const config::ConfigFile& config, system::Clock& clock,
                                              system::SystemClockSetter& setter, SessionTimings timings,
                                              uint64_t boundMs) {
  const std::string servers = win::Narrow(config::ReadSetting(config, config::kTimeSyncServers));
  const std::string list = win::Narrow(config::ReadSetting(config, config::kTimeSyncList));
  QuietHost host(clock);
  SyncDriver driver(host, clock, setter, timings);
  const uint64_t endAtMs = clock.MonotonicMs() + boundMs;
  driver.Start(ServersToAsk(list, servers));
  while (!host.closed && !IsOutcome(driver.session().state())) {
    const uint64_t now = clock.MonotonicMs();
    if (now >= endAtMs) break;
    if (host.wakeAtMs && now >= *host.wakeAtMs) {
      host.wakeAtMs.reset();
      driver.Tick();
      continue;
    }
    const uint64_t until = host.wakeAtMs ? std::min(*host.wakeAtMs, endAtMs) : endAtMs;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(until - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  const SyncCommandOutcome outcome = SyncCommandOutcomeOf(driver.session().state(), driver.session().details());
  driver.CloseAll();
  return outcome;
}

}  // namespace tovrek::timesync
