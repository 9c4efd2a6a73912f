#pragma once
// "/synctime": one clock correction without a window, for scripts and the Task Scheduler. The servers are the
// time window's choice; each is asked no more often than the window asks it (every 4 seconds at most), and the
// answer comes within 15 seconds. A change of more than 12 hours is not made: there is no one to ask.
#include <cstdint>

#include "config/config_file.h"
#include "system/clock_setter.h"
#include "system/services.h"
#include "timesync/sync_report.h"
#include "timesync/sync_session.h"

namespace tovrek::timesync {

inline constexpr uint64_t kSyncCommandBoundMs = 15'000;

SyncCommandOutcome SynchroniseFromCommandLine(const config::ConfigFile& config, system::Clock& clock,
                                              system::SystemClockSetter& setter, SessionTimings timings = {},
                                              uint64_t boundMs = kSyncCommandBoundMs);

}  // namespace tovrek::timesync
