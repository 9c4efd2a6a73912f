#pragma once
// A task as the task panel's inputs define it at "执行", ready for the running task.
#include <cstdint>
#include <string>

#include "system/task_actions.h"

namespace tovrek::scheduler {

struct TaskDefinition {
  system::TaskAction action = system::TaskAction::ShutDown;
  std::wstring argument;    // program path, address or reminder text
  int64_t count = 0;        // seconds to wait
  bool clockTime = false;   // a time of day rather than a delay
  std::wstring targetTime;  // "hh:mm:ss" of a time-of-day task
  bool daily = false;       // a time-of-day task that repeats every day
};

}  // namespace tovrek::scheduler
