#pragma once
// A recording fake of the machine a task waiting for a condition reads: the last input, the traffic counters,
// the processors' times and the processes. A process's handle to wait on is a real event that the test sets to
// end the process, so that the program's own waiting (on the system's wait threads) runs as it does for real.
#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/condition_probes.h"

namespace tovrek::testing {

class FakeConditionProbes : public system::ConditionProbes {
 public:
  // What the probes give; an error code of 0 means the call succeeds.
  uint32_t tickCount = 50'000'000;
  uint32_t lastInputTick = 50'000'000;
  unsigned long lastInputError = 0;
  std::vector<system::InterfaceCounter> counters{{1, 1'000'000, 500'000, true}};
  unsigned long trafficError = 0;
  system::ProcessorTimes times{100'000'000, 300'000'000, 50'000'000};
  unsigned long processorsError = 0;
  std::vector<system::ProcessEntry> processes;
  unsigned long processesError = 0;
  std::map<uint32_t, unsigned long> openErrors;  // processes that cannot be opened, with the error

  // What was asked.
  int lastInputReads = 0, trafficReads = 0, processorReads = 0, processLists = 0;
  std::vector<uint32_t> opened;

  // Ends a process: its handles are signalled, and it is no longer listed.
  void End(uint32_t id) {
    for (auto it = processes.begin(); it != processes.end();) it = it->id == id ? processes.erase(it) : it + 1;
    if (events_.count(id)) ::SetEvent(events_[id].get());
  }

  bool LastInput(uint32_t& tick, uint32_t& last, unsigned long& error) override {
    ++lastInputReads;
    error = lastInputError;
    tick = tickCount;
    last = lastInputTick;
    return lastInputError == 0;
  }
  std::optional<std::vector<system::InterfaceCounter>> Traffic(unsigned long& error) override {
    ++trafficReads;
    error = trafficError;
    if (trafficError) return std::nullopt;
    return counters;
  }
  std::optional<system::ProcessorTimes> Processors(unsigned long& error) override {
    ++processorReads;
    error = processorsError;
    if (processorsError) return std::nullopt;
    return times;
  }
  std::optional<std::vector<system::ProcessEntry>> Processes(unsigned long& error) override {
    ++processLists;
    error = processesError;
    if (processesError) return std::nullopt;
    return processes;
  }
  HANDLE OpenToWait(uint32_t id, unsigned long& error) override {
    if (const auto refused = openErrors.find(id); refused != openErrors.end()) {
      error = refused->second;
      return nullptr;
    }
    bool running = false;
    for (const system::ProcessEntry& process : processes) running = running || process.id == id;
    if (!running) {
      error = ERROR_INVALID_PARAMETER;
      return nullptr;
    }
    opened.push_back(id);
    if (!events_.count(id))
      events_[id] = std::shared_ptr<void>(::CreateEventW(nullptr, TRUE, FALSE, nullptr), ::CloseHandle);
    HANDLE copy = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), events_[id].get(), ::GetCurrentProcess(), &copy, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    return copy;
  }

 private:
  std::map<uint32_t, std::shared_ptr<void>> events_;  // each process's end, shared by copies of the fake
};

}  // namespace tovrek::testing
