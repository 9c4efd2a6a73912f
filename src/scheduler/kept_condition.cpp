/*
 * Turns a task armed on a condition into the key and value texts of the settings section, and such
 * texts back into a task. Writing and reading pass the same gate, CanKeepCondition, which borrows
 * the clock tasks' rule for texts and leaves the numbers to ConditionFault. The reader first
 * parses each text strictly and then applies that gate, so a hand-edited section is refused whole
 * rather than partly taken up.
 */
#include "scheduler/kept_condition.h"

#include "win/ascii_text.h"

namespace tovrek::scheduler {
namespace {

struct KindName {
  ConditionKind kind;
  std::string_view name;
};
// Serves both directions: KindText finds the name for a kind, ReadKeptCondition the kind for a
// name, case included. A kind without a row here would be written with an empty name, which the
// reader refuses.
constexpr KindName kKindNames[] = {{ConditionKind::Idle, "Idle"},
                                   {ConditionKind::ProgramEnd, "ProgramEnd"},
                                   {ConditionKind::NetIdle, "NetIdle"},
                                   {ConditionKind::CpuIdle, "CpuIdle"}};

std::string_view KindText(ConditionKind kind) {
  for (const KindName& known : kKindNames)
    if (known.kind == kind) return known.name;
  return "";
}

// A plain decimal of at most seven digits.
std::optional<int> ParseNumber(std::string_view text) {
  // Seven digits give at most 9,999,999, so the sum below cannot overflow an int. Signs and blanks
  // are refused, while leading zeros pass: "007" gives 7.
  if (text.empty() || text.size() > 7) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!win::IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Whether a text comes back whole from the file, by the clock's tasks' rule for their argument.
bool Keepable(system::TaskAction action, const std::string& argument) {
  // The probe is a delay task due exactly at the "now" it is judged by, so CanKeep's date, day and
  // time checks pass and only the action and the argument can fail.
  const KeptTask probe{.action = action, .argument = argument, .dueUtc = kEarliestDueUtc};
  return CanKeep(probe, kEarliestDueUtc);
}

bool CanKeepCondition(const KeptConditionTask& task) {
  if (ConditionFault(task.condition) || !Keepable(task.action, task.argument)) return false;
  // The name is tested as a reminder's text, because that action accepts any argument the file can
  // hold.
  return task.condition.kind != ConditionKind::ProgramEnd ||
         Keepable(system::TaskAction::ShowReminder, task.condition.program);
}

}  // namespace

KeptValues KeptConditionValues(const KeptConditionTask& task) {
  if (!CanKeepCondition(task)) return {};
  return {
      {kept_key::kAction, std::to_string(system::ListIndexOf(task.action))},
      {kept_key::kArgument, '"' + task.argument + '"'},
      {kept_key::kMode, std::string(kModeCondition)},
      {kept_key::kCondition, std::string(KindText(task.condition.kind))},
      {kept_key::kMinutes, std::to_string(task.condition.minutes)},
      {kept_key::kLimit, std::to_string(task.condition.limit)},
      {kept_key::kProgram, '"' + task.condition.program + '"'},
  };
}

std::optional<KeptConditionTask> ReadKeptCondition(
    const std::function<std::optional<std::string>(std::string_view key)>& value) {
  const std::optional<std::string> mode = value(kept_key::kMode);
  // Clock and delay tasks share the section, so the mode is settled before the other keys are
  // asked for.
  if (!mode || *mode != kModeCondition) return std::nullopt;
  const std::optional<std::string> action = value(kept_key::kAction);
  const std::optional<std::string> argument = value(kept_key::kArgument);
  const std::optional<std::string> kind = value(kept_key::kCondition);
  const std::optional<std::string> minutes = value(kept_key::kMinutes);
  const std::optional<std::string> limit = value(kept_key::kLimit);
  const std::optional<std::string> program = value(kept_key::kProgram);
  if (!action || !argument || !kind || !minutes || !limit || !program) return std::nullopt;
  // Exactly one digit, so the subtraction below stays within 0 to 9; "10" and an empty text stop
  // here.
  if (action->size() != 1 || !win::IsAsciiDigit((*action)[0])) return std::nullopt;
  const std::optional<system::TaskAction> taskAction = system::TaskActionAt((*action)[0] - '0');
  const std::optional<int> minutesValue = ParseNumber(*minutes);
  const std::optional<int> limitValue = ParseNumber(*limit);
  if (!taskAction || !minutesValue || !limitValue) return std::nullopt;
  KeptConditionTask task{*taskAction, *argument, Condition{}};
  bool known = false;
  for (const KindName& name : kKindNames) {
    if (*kind == name.name) {
      task.condition.kind = name.kind;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  task.condition.minutes = *minutesValue;
  task.condition.limit = *limitValue;
  task.condition.program = *program;
  // What the program writes for each kind, and nothing else.
  const bool programKind = task.condition.kind == ConditionKind::ProgramEnd;
  // Refuses a ProgramEnd without a program as well as, say, an Idle that names one.
  if (programKind != !task.condition.program.empty()) return std::nullopt;
  if (!CanKeepCondition(task) || KeptConditionValues(task).empty()) return std::nullopt;
  return task;
}

}  // namespace tovrek::scheduler
