#include "system/task_actions.h"

#include <string>

namespace tovrek::system {

std::optional<TaskAction> TaskActionAt(int listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<int>(kTaskActions.size())) return std::nullopt;
  return static_cast<TaskAction>(listIndex);
}

const TaskActionInfo& InfoOf(TaskAction action) { return kTaskActions[static_cast<size_t>(ListIndexOf(action))]; }

std::optional<unsigned> PowerFlagsFor(TaskAction action) { return InfoOf(action).powerFlags; }

std::string FailureText(TaskAction action, std::string_view argument) {
  const TaskActionInfo& info = InfoOf(action);
  std::string text(info.failurePrefix);
  if (info.argument != ActionArgument::None) text += argument;
  text += info.failureSuffix;
  return text;
}

}  // namespace tovrek::system
