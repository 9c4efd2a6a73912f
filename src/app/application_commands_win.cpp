// The command line as the program carries it out: a task armed through the same definition and refusals as
// "执行", the running task cancelled or reported, and the requests handed over by other starts, taken one at a
// time.
#include "app/application.h"
#include "app/command_channel.h"
#include "system/task_actions.h"
#include "win/text.h"

namespace tovrek::app {

Answer Application::CarryOut(std::span<const std::string> arguments) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (const auto* wrong = std::get_if<CommandLineError>(&parsed)) return {ExitCode::Refused, wrong->message};
  if (const auto* command = std::get_if<Command>(&parsed)) return CarryOut(*command);
  return {ExitCode::Done, ""};
}

Answer Application::CarryOut(const Command& command) {
  if (command.help) return {ExitCode::Done, std::string(UsageText())};
  if (command.status) return Status();
  if (command.postponeMinutes) {
    if (!task_.Running()) return {ExitCode::NothingToDo, std::string(kIdleStatus)};
    if (!task_.Postpone(*command.postponeMinutes))
      return {ExitCode::Refused, "等待条件的任务没有可推迟的时刻：" + Status().text};
    return {ExitCode::Done, PostponedLine(*command.postponeMinutes, Status().text)};
  }
  if (!command.action) {
    if (!command.cancel) return {ExitCode::Done, ""};  // "/hide" alone
    if (!task_.Running()) return {ExitCode::NothingToDo, std::string(kIdleStatus)};
    CancelTask(scheduler::CancelPlace::CommandLine);
    return {ExitCode::Done, "已取消任务"};
  }

  scheduler::TaskInputs inputs{.action = *command.action, .argument = win::Widen(command.argument)};
  if (const auto* at = std::get_if<ClockTime>(&command.time)) {
    inputs.clockTime = true;
    inputs.tomorrow = at->tomorrow;
    inputs.daily = at->daily;
    inputs.days = at->days;
    inputs.hour = at->hour;
    inputs.minute = at->minute;
    inputs.second = at->second;
  } else if (const auto* in = std::get_if<Delay>(&command.time)) {
    inputs.clockTime = false;
    inputs.minutes = win::Widen(in->minutesText);
  }
  inputs.condition = command.condition;
  main_.EnsureControls();
  scheduler::TaskPanel& panel = main_.Tasks();
  panel.Enter(inputs);
  // The definition refuses as "执行" does; what it would have shown is the answer, and the running task (if any)
  // stays as it was.
  panelDialogs_.Start();
  const std::optional<scheduler::TaskDefinition> task = panel.Define();
  std::wstring refusal = panelDialogs_.Stop();
  if (!task) {
    while (!refusal.empty() && refusal.back() == L' ') refusal.pop_back();
    return {ExitCode::Refused, win::Narrow(refusal)};
  }
  // A new task replaces the running one (in one write of the kept task), and its answer says so.
  std::optional<std::pair<std::string, std::string>> replaced;
  if (task_.Running())
    replaced.emplace(system::InfoOf(task_.Task().action).caption,
                     task_.Awaiting() ? task_.When() : win::Narrow(task_.DueTime()));
  main_.ShowTaskPanel(false);
  StartTask(*task);
  const std::string status = Status().text;
  return {ExitCode::Done, replaced ? ReplacedLine(status, replaced->first, replaced->second) : status};
}

Answer Application::Status() const {
  if (!task_.Running()) return {ExitCode::NothingToDo, std::string(kIdleStatus)};
  const scheduler::TaskDefinition& task = task_.Task();
  // A task waiting for its condition tells what it waits for, as the tray tip does.
  if (task_.Awaiting()) return {ExitCode::Done, std::string(system::InfoOf(task.action).caption) + ' ' + task_.When()};
  return {ExitCode::Done,
          StatusLine(system::InfoOf(task.action).caption, task_.When(), task_.SecondsLeft().value_or(0))};
}

bool Application::OnRequest(HWND replyWindow, const COPYDATASTRUCT& data) {
  std::optional<std::vector<std::string>> arguments = ReadRequest(data);
  if (!arguments) return false;
  // Taken at once, carried out one after another. While one is carried out or answered, the calls the program
  // makes to other processes (the tray icon's, the answer itself) let the next request in: it only waits its
  // turn here, so that each answer is about its own command.
  requests_.push_back({replyWindow, std::move(*arguments)});
  if (answering_) return true;
  answering_ = true;
  while (!requests_.empty()) {
    const PendingRequest request = std::move(requests_.front());
    requests_.pop_front();
    SendAnswer(request.replyWindow, main_.hwnd(), CarryOut(request.arguments));
  }
  answering_ = false;
  return true;
}

}  // namespace tovrek::app
