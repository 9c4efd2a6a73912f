#pragma once
// What the system tells of its own activity, as the conditions of a task read it: the traffic counters of its
// network interfaces and its processors' times. No windows here: the probes fill these, the rules read them.
#include <cstdint>

namespace tovrek::system {

// One network interface's byte counters since some start of the system's choosing.
struct InterfaceCounter {
  uint64_t id = 0;        // the interface, the same from one reading to the next (its index or LUID)
  uint64_t received = 0;  // bytes in
  uint64_t sent = 0;      // bytes out
  bool wide = true;       // the counters are 64-bit; 32-bit ones (GetIfTable's) wrap at 4 GiB
  friend bool operator==(const InterfaceCounter&, const InterfaceCounter&) = default;
};

// The processors' times since the system started, summed over all of them, in units of 100 ns
// (GetSystemTimes). The kernel time includes the idle time.
struct ProcessorTimes {
  uint64_t idle = 0;
  uint64_t kernel = 0;
  uint64_t user = 0;
  friend bool operator==(const ProcessorTimes&, const ProcessorTimes&) = default;
};

}  // namespace tovrek::system
