#include "system/condition_probes.h"

// clang-format off
#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <tlhelp32.h>
// clang-format on

#include "win/text.h"
#include "win/unique_handle.h"

namespace tovrek::system {
namespace {

uint64_t Combined(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

bool WinConditionProbes::LastInput(uint32_t& tickCount, uint32_t& lastInputTick, unsigned long& error) {
  LASTINPUTINFO info{sizeof info, 0};
  // The last input first: read a moment later, the tick count is never the earlier of the two.
  if (!::GetLastInputInfo(&info)) {
    error = ::GetLastError();
    return false;
  }
  tickCount = ::GetTickCount();
  lastInputTick = info.dwTime;
  return true;
}

std::optional<std::vector<InterfaceCounter>> WinConditionProbes::Traffic(unsigned long& error) {
  MIB_IF_TABLE2* table = nullptr;
  const DWORD result = ::GetIfTable2(&table);
  if (result != NO_ERROR || !table) {
    error = result;
    return std::nullopt;
  }
  std::vector<InterfaceCounter> counters;
  for (ULONG i = 0; i < table->NumEntries; ++i) {
    const MIB_IF_ROW2& row = table->Table[i];
    // The loopback's traffic never leaves the machine; the filter layers repeat an adapter's own counters.
    if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK || row.InterfaceAndOperStatusFlags.FilterInterface) continue;
    counters.push_back({row.InterfaceLuid.Value, row.InOctets, row.OutOctets, true});
  }
  ::FreeMibTable(table);
  return counters;
}

std::optional<ProcessorTimes> WinConditionProbes::Processors(unsigned long& error) {
  FILETIME idle{}, kernel{}, user{};
  if (!::GetSystemTimes(&idle, &kernel, &user)) {
    error = ::GetLastError();
    return std::nullopt;
  }
  return ProcessorTimes{Combined(idle), Combined(kernel), Combined(user)};
}

std::optional<std::vector<ProcessEntry>> WinConditionProbes::Processes(unsigned long& error) {
  win::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) {
    error = ::GetLastError();
    return std::nullopt;
  }
  std::vector<ProcessEntry> processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
    processes.push_back({entry.th32ProcessID, entry.szExeFile});
  return processes;
}

HANDLE WinConditionProbes::OpenToWait(uint32_t processId, unsigned long& error) {
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (!process) error = ::GetLastError();
  return process;
}

}  // namespace tovrek::system
