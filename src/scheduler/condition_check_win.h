#pragma once
// Whether a condition can be waited for on this machine, asked before anything is armed: the task panel's box and
// the command line's refusal tell the same words.
#include <optional>
#include <string>

#include "scheduler/conditions.h"
#include "system/condition_probes.h"

namespace tovrek::scheduler {

// Why `condition` cannot be waited for, or nothing: its reading the system will not give (the last input, the
// traffic counters, the processors' times, the process list, each with the system's words), no process of its
// program running, or one that runs but cannot be opened to wait on (named by its id). A process that ends
// while it is looked at is no reason.
std::optional<std::string> WhyNotAwaitable(const Condition& condition, system::ConditionProbes& probes);

}  // namespace tovrek::scheduler
