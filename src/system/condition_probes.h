#pragma once
// The seam between a task waiting for a condition and the machine: the last input, the network's traffic
// counters, the processors' times, the running processes and a handle to wait on for one's end. The production
// probes are thin calls (condition_probes_win.cpp); tests put recording fakes in their place.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/condition_samples.h"

namespace tovrek::system {

struct ProcessEntry {
  uint32_t id = 0;
  std::wstring exeName;  // the file name of its program, "backup.exe"
};

class ConditionProbes {
 public:
  virtual ~ConditionProbes() = default;
  // The 32-bit tick count now (GetTickCount) and at the last keyboard or mouse input (GetLastInputInfo); false,
  // with the system's error code, when the last input cannot be read.
  virtual bool LastInput(uint32_t& tickCount, uint32_t& lastInputTick, unsigned long& error) = 0;
  // Every network interface's byte counters (GetIfTable2), or nothing with the error code.
  virtual std::optional<std::vector<InterfaceCounter>> Traffic(unsigned long& error) = 0;
  // The processors' times (GetSystemTimes), or nothing with the error code.
  virtual std::optional<ProcessorTimes> Processors(unsigned long& error) = 0;
  // The processes running now, or nothing with the error code.
  virtual std::optional<std::vector<ProcessEntry>> Processes(unsigned long& error) = 0;
  // A handle that is signalled when the process ends (SYNCHRONIZE), owned by the caller; null with the error
  // code when it cannot be opened (ERROR_INVALID_PARAMETER: it has ended already).
  virtual HANDLE OpenToWait(uint32_t processId, unsigned long& error) = 0;
};

// The probes of the machine the program runs on.
class WinConditionProbes : public ConditionProbes {
 public:
  bool LastInput(uint32_t& tickCount, uint32_t& lastInputTick, unsigned long& error) override;
  std::optional<std::vector<InterfaceCounter>> Traffic(unsigned long& error) override;
  std::optional<ProcessorTimes> Processors(unsigned long& error) override;
  std::optional<std::vector<ProcessEntry>> Processes(unsigned long& error) override;
  HANDLE OpenToWait(uint32_t processId, unsigned long& error) override;
};

}  // namespace tovrek::system
