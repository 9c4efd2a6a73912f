#pragma once
// A task armed on a condition, kept in the [Task] section as the clock's tasks are (kept_task.h), with a mode of
// its own: the action and its argument, and the condition with its numbers or its program's name. At start it is
// armed again and waits afresh: the idle time is the system's own, the network and the processors are measured
// from then, and a program's end is judged by its name among the processes running then.
//
//   [Task]
//   Action=0
//   Argument=""
//   Mode=Condition
//   Condition=ProgramEnd        (Idle, ProgramEnd, NetIdle or CpuIdle)
//   Minutes=0
//   Limit=0
//   Program="backup.exe"
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scheduler/conditions.h"
#include "scheduler/kept_task.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {

inline constexpr std::string_view kModeCondition = "Condition";

namespace kept_key {
inline constexpr std::string_view kCondition = "Condition";
inline constexpr std::string_view kMinutes = "Minutes";
inline constexpr std::string_view kLimit = "Limit";
inline constexpr std::string_view kProgram = "Program";
}  // namespace kept_key

struct KeptConditionTask {
  system::TaskAction action = system::TaskAction::ShutDown;
  std::string argument;  // UTF-8
  Condition condition;
  friend bool operator==(const KeptConditionTask&, const KeptConditionTask&) = default;
};

// The section's keys and values for `task`, or none when it cannot come back whole (an argument or a program name
// the file cannot keep, as CanKeep says for the clock's tasks; a condition ConditionFault refuses).
KeptValues KeptConditionValues(const KeptConditionTask& task);

// The condition task the section keeps, or nothing: a mode other than kModeCondition, a missing key, a condition
// of no known kind, numbers that are not plain decimals or that ConditionFault refuses, an action or an argument
// the clock's tasks would refuse.
std::optional<KeptConditionTask> ReadKeptCondition(
    const std::function<std::optional<std::string>(std::string_view key)>& value);

}  // namespace tovrek::scheduler
