/*
 * Turns the session's action list into calls on the socket client, the clock setter and the host,
 * and feeds what comes back into the session with the monotonic time. A press, a tick, a close
 * request and the socket events all go through Run, which carries out the actions in order and
 * then tells the host when to call Tick next. Time limits and retries are decided in the session;
 * only their delays pass through here.
 */
#include "timesync/sync_driver_win.h"

#include <windows.h>

#include <utility>
#include <variant>

#include "timesync/sync_report.h"
#include "timesync/utc_arithmetic.h"

namespace tovrek::timesync {

uint64_t RandomNonceSeed() {
  // The system's random numbers (RtlGenRandom), with the time and the process as a fallback.
  using GenRandom = BOOLEAN(WINAPI*)(PVOID, ULONG);
  uint64_t seed = 0;
  // GetModuleHandleW finds the library only if the process has it loaded already. If it does not,
  // or the export is missing or reports failure, the seed is mixed from the values below.
  if (HMODULE advapi = ::GetModuleHandleW(L"advapi32.dll")) {
    if (auto generate =
            reinterpret_cast<GenRandom>(reinterpret_cast<void*>(::GetProcAddress(advapi, "SystemFunction036")));
        generate && generate(&seed, sizeof seed))
      return seed;
  }
  LARGE_INTEGER counter{};
  ::QueryPerformanceCounter(&counter);
  return static_cast<uint64_t>(counter.QuadPart) ^ (static_cast<uint64_t>(::GetCurrentProcessId()) << 32) ^
         ::GetTickCount64();
}

// client_ is declared last and so destroyed first, while the session it reports to still exists.
SyncDriver::SyncDriver(Host& host, system::Clock& clock, system::SystemClockSetter& setter, SessionTimings timings)
    : host_(host),
      clock_(clock),
      setter_(setter),
      session_(timings, RandomNonceSeed()),
      client_(static_cast<DaytimeClient::Listener&>(*this)) {}

void SyncDriver::Start(const std::vector<ServerAddress>& servers) {
  Run(session_.Start(servers, clock_.MonotonicMs()));
}
void SyncDriver::Tick() { Run(session_.OnTick(clock_.MonotonicMs())); }
void SyncDriver::CloseRequested() { Run(session_.OnCloseRequested()); }

ClockChange SyncDriver::SetClock(const SetClockAction& set) {
  ClockChange change;
  // Positive when the system clock is behind. A reply naming 12:00:00 that arrived at 5000 is
  // worth 12:00:00.040 at 5040; against a system time of 11:59:57.040 the offset is 3000.
  change.offsetMs = ToUnixMilliseconds(TimeToSet(set, clock_.MonotonicMs())) - clock_.UtcMs();
  if (IsAlreadyRight(change.offsetMs)) {
    change.step = ClockChange::Step::NotNeeded;
  } else if (NeedsConfirmation(change.offsetMs) && !host_.ConfirmChange(LargeChangeQuestion(change.offsetMs))) {
    change.step = ClockChange::Step::Declined;
  } else {
    // The time is taken again after the question: the user may have taken a while over it.
    system::ClockSetReport report = setter_.SetUtc(TimeToSet(set, clock_.MonotonicMs()));
    // In the other two branches `result` keeps its default of Set, so `step` has to be looked at
    // first.
    change.result = report.result;
    change.systemWords = std::move(report.systemWords);
  }
  return change;
}

void SyncDriver::Run(Actions actions) {
  bool closeWindow = false;
  // Setting the clock adds the session's answer to the list, so it grows while it runs.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Moved out of the list because push_back below may reallocate it, which would leave a
    // reference into it dangling.
    Action action = std::move(actions[i]);
    if (auto* resolve = std::get_if<ResolveAction>(&action)) {
      client_.Resolve(resolve->id, resolve->host, resolve->port, resolve->protocol);
    } else if (auto* connect = std::get_if<ConnectAction>(&action)) {
      client_.Connect(connect->id, connect->request);
    } else if (auto* close = std::get_if<CloseAction>(&action)) {
      client_.Close(close->id);
    } else if (auto* set = std::get_if<SetClockAction>(&action)) {
      const ClockChange change = SetClock(*set);
      for (Action& more : session_.OnClockSet(change, clock_.MonotonicMs())) actions.push_back(std::move(more));
    } else if (auto* status = std::get_if<ShowStatusAction>(&action)) {
      host_.ShowStatus(status->text);
    } else if (auto* details = std::get_if<ShowDetailsAction>(&action)) {
      host_.ShowDetails(details->text);
    } else if (std::holds_alternative<ShowLocalTimeAction>(action)) {
      host_.ShowLocalTime();
    } else if (std::holds_alternative<CloseWindowAction>(action)) {
      closeWindow = true;
    }
  }
  // Held back until the whole list is carried out. Nothing of the driver is touched after the
  // call, and no further wake is asked for.
  if (closeWindow) {
    host_.CloseWindow();
    return;
  }
  const std::optional<uint64_t> wake = session_.NextWakeMs();
  if (!wake) {
    host_.WakeAfter(std::nullopt);
    return;
  }
  const uint64_t now = clock_.MonotonicMs();
  // A moment already past gives 0; the unsigned subtraction would otherwise wrap to an enormous
  // delay.
  host_.WakeAfter(*wake > now ? *wake - now : 0);
}

void SyncDriver::OnResolved(ConnectionId id) { Run(session_.OnResolved(id, clock_.MonotonicMs())); }
void SyncDriver::OnConnected(ConnectionId id) { Run(session_.OnConnected(id, clock_.MonotonicMs())); }
void SyncDriver::OnData(ConnectionId id, std::string_view bytes) {
  Run(session_.OnData(id, bytes, clock_.MonotonicMs()));
}
void SyncDriver::OnClosed(ConnectionId id) { Run(session_.OnClosed(id, clock_.MonotonicMs())); }
void SyncDriver::OnError(ConnectionId id) { Run(session_.OnError(id, clock_.MonotonicMs())); }

}  // namespace tovrek::timesync
