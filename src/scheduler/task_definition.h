#pragma once
// A task as the task panel's inputs (or a command line) define it at "执行", ready to be armed.
#include <cstdint>
#include <optional>
#include <string>

#include "scheduler/conditions.h"
#include "scheduler/weekdays.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {

struct TaskDefinition {
  system::TaskAction action = system::TaskAction::ShutDown;
  std::string argument;    // program path, address or reminder text (UTF-8)
  int64_t count = 0;       // seconds to wait, as counted when it was defined
  bool clockTime = false;  // a time of day rather than a delay
  std::string targetTime;  // "hh:mm:ss" of a time-of-day task
  bool tomorrow = false;   // a time-of-day task for tomorrow ("明天") rather than today
  bool daily = false;      // a time-of-day task that repeats, on each of `days`
  Weekdays days = kEveryDay;
  // A task that waits for a condition ("条件触发") rather than a time; then none of the time inputs count.
  std::optional<Condition> condition;
  friend bool operator==(const TaskDefinition&, const TaskDefinition&) = default;
};

}  // namespace tovrek::scheduler
