#include "system/task_actions.h"

#include <string>

namespace tovrek::system {

const TaskActionInfo* TaskActionAt(int taskAction) {
  if (taskAction < 0 || taskAction >= static_cast<int>(kTaskActions.size())) return nullptr;
  return &kTaskActions[static_cast<size_t>(taskAction)];
}

std::optional<unsigned> PowerFlagsFor(int taskAction) {
  const TaskActionInfo* info = TaskActionAt(taskAction);
  return info ? info->powerFlags : std::nullopt;
}

std::string FailureText(int taskAction, std::string_view argument) {
  const TaskActionInfo* info = TaskActionAt(taskAction);
  if (!info) return {};
  std::string text(info->failurePrefix);
  if (info->argument != ActionArgument::None) text += argument;
  text += info->failureSuffix;
  return text;
}

}  // namespace tovrek::system
