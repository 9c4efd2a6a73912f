#include "scheduler/running_task.h"

#include <vector>

#include "config/settings_win.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "system/carry_out_win.h"
#include "system/task_actions.h"
#include "win/text.h"

namespace tovrek::scheduler {
namespace {

// True when the text comes back whole from the settings file, which holds code page 936.
bool ReadsBackFromTheFile(const std::string& text) {
  const std::wstring wide = win::Widen(text);
  return win::FromCodePage(win::ToCodePage(wide, win::kChineseCodePage), win::kChineseCodePage) == wide;
}

}  // namespace

RunningTask::RunningTask(RunningTaskServices& services, Callbacks callbacks)
    : services_(services), callbacks_(std::move(callbacks)), schedule_(services.zone) {
  schedule_.SetIdleMinuteMs(services.idleMinuteMs);
  // A message-only window carries the timers.
  CreateArgs args;
  args.className = L"Tovrek2010.RunningTask";
  args.style = 0;
  args.parent = HWND_MESSAGE;
  Create(args);
}

RunningTask::~RunningTask() = default;

ScheduleClock RunningTask::Now() const {
  // The tick counters first: a wall clock read a moment later errs on the side of a task a moment early.
  const TickTime tick{services_.clock.MonotonicMs(), services_.clock.AwakeMs()};
  return {services_.clock.UtcMs(), tick};
}

std::optional<int64_t> RunningTask::SecondsLeft() const {
  return schedule_.SecondsLeft({services_.clock.MonotonicMs(), services_.clock.AwakeMs()});
}

std::wstring RunningTask::DueTime() const { return win::Widen(schedule_.DueTime()); }

bool RunningTask::Arm(const TaskDefinition& task, bool warningOn) {
  ArmOptions options{.warningOn = warningOn, .keepable = ReadsBackFromTheFile(task.argument)};
  if (task.condition && task.condition->kind == ConditionKind::ProgramEnd)
    options.processes = WatchProgram(task.condition->program);
  const ScheduleActions actions = schedule_.Arm(task, options, Now());
  StartTimer();
  Apply(actions);
  if (schedule_.AwaitsReadings()) TakeReading();  // the first reading at once: the idle time, the base counters
  return actions.replaced;
}

void RunningTask::Resume(bool warningOn) {
  auto value = [this](std::string_view key) -> std::optional<std::string> {
    constexpr std::string_view kMissing = "\x01";  // no value in the file reads so
    const std::string raw = services_.config.ReadSetting(kTaskSection, key, kMissing);
    if (raw == kMissing) return std::nullopt;
    return win::Narrow(win::FromCodePage(raw, win::kChineseCodePage));
  };
  if (const std::optional<KeptConditionTask> kept = ReadKeptCondition(value)) {
    ResumeCondition(*kept, warningOn);
    return;
  }
  const ScheduleClock now = Now();
  const ScheduleActions actions = schedule_.Resume(ReadKeptTask(value, now.utcMs / 1000), warningOn, now);
  if (schedule_.Running()) StartTimer();
  Apply(actions);
}

void RunningTask::Cancel(CancelPlace place) {
  ScheduleActions actions = schedule_.Cancel();
  if (actions.ended) actions.ended->place = place;
  actions.changed = true;  // the views return to idle whether or not a task ran
  Apply(actions);
}

bool RunningTask::Postpone(int64_t minutes) {
  if (!schedule_.Running() || schedule_.Awaiting()) return false;
  const ScheduleActions actions = schedule_.Postpone(minutes, Now());
  StartTimer();
  Apply(actions);
  return true;
}

bool RunningTask::RemindAgain(int64_t minutes) {
  const ScheduleActions actions = schedule_.RemindAgain(minutes, Now());
  if (!actions.changed) return false;
  StartTimer();
  Apply(actions);
  return true;
}

void RunningTask::EndWithProgram() {
  if (!schedule_.Running() || schedule_.Kept()) return;
  TaskEnd end{
      .ending = TaskEnding::Cancelled, .task = Task(), .dueUtcMs = schedule_.DueUtcMs(), .place = CancelPlace::Quit};
  Record(end, services_.clock.UtcMs());
}

void RunningTask::StartTimer() {
  // The one-second ticks count from the arming.
  ::KillTimer(hwnd(), kDelayTimer);
  ::KillTimer(hwnd(), kClockTimeTimer);
  ::KillTimer(hwnd(), kAimTimer);
  // A program's end comes by itself: no timer while the task waits for it.
  if (schedule_.Running() && (!schedule_.Awaiting() || schedule_.AwaitsReadings()))
    ::SetTimer(hwnd(), Task().clockTime ? kClockTimeTimer : kDelayTimer, schedule_.Awaiting() ? ReadingMs() : 1000,
               nullptr);
}

void RunningTask::Apply(const ScheduleActions& actions) {
  if (!schedule_.Running()) {
    ::KillTimer(hwnd(), kDelayTimer);
    ::KillTimer(hwnd(), kClockTimeTimer);
    ::KillTimer(hwnd(), kAimTimer);
  } else if (actions.aimInMs) {
    ::SetTimer(hwnd(), kAimTimer, static_cast<UINT>(*actions.aimInMs > 0 ? *actions.aimInMs : 1), nullptr);
    PrepareDispatch();
  }
  // A task that ends, moves on or is replaced without being carried out leaves nothing prepared behind.
  if (!actions.carryOut && !actions.aimInMs) DropPrepared();
  std::optional<std::wstring> failure;
  // When it ended: taken before the action, which may take its time (a sleep returns on waking).
  const int64_t endedAtMs = actions.ended ? services_.clock.UtcMs() : 0;
  bool recordedAhead = false;
  if (actions.carryOut) {
    // A power action may end the session with its request: the file has the next day, or no task, first.
    // Anything else is carried out at once and the file written after.
    if (system::IsPowerAction(actions.carryOut->action)) {
      WriteKept(actions);
      if (system::EndsSession(actions.carryOut->action)) {
        // The forced request may end the program at any moment after it is made: its line is written first.
        if (actions.ended) Record(*actions.ended, endedAtMs);
        recordedAhead = true;
        if (callbacks_.beforePowerAction) callbacks_.beforePowerAction();
      }
      failure = CarryOut(*actions.carryOut);
    } else {
      failure = CarryOut(*actions.carryOut);
      WriteKept(actions);
    }
  } else {
    WriteKept(actions);
  }
  if (actions.closeWarning && warning_) warning_->Dismiss();
  if (actions.ended && (failure || !recordedAhead)) {
    TaskEnd end = *actions.ended;
    if (failure) {
      end.ending = TaskEnding::Failed;
      end.detail = win::Narrow(*failure);
    }
    Record(end, endedAtMs, /*amend=*/recordedAhead);
  }
  if (!schedule_.Awaiting()) processes_.reset();
  // A condition held: its warning's 30 s count on the second timer from now.
  if (actions.openWarning && Task().condition) ::SetTimer(hwnd(), kDelayTimer, 1000, nullptr);
  if (actions.openWarning) ShowWarning();
  FollowWithWakeTimer();
  if (actions.changed && callbacks_.changed) callbacks_.changed();
  if (failure && callbacks_.failed) callbacks_.failed(*failure);
  if (actions.missedText && callbacks_.missed) callbacks_.missed(win::Widen(*actions.missedText));
  if (actions.resumedText && callbacks_.resumed) callbacks_.resumed(win::Widen(*actions.resumedText));
}

void RunningTask::WriteKept(const ScheduleActions& actions) {
  if (actions.kept == KeptChange::Remove) {
    services_.config.RemoveSection(kTaskSection);
  } else if (actions.kept == KeptChange::Write) {
    std::vector<config::SettingValue> values;
    for (const auto& [key, value] : actions.keptValues)
      values.push_back({config::SettingKey{kTaskSection, key, ""}, win::Widen(value)});
    config::WriteSettings(services_.config, values);
  }
}

void RunningTask::Record(const TaskEnd& end, int64_t atUtcMs, bool amend) {
  if (!services_.history) return;
  // Whatever the file does, the task goes on: a file that cannot be written is told once by the history itself.
  if (amend) {
    services_.history->Amend(end, atUtcMs);
  } else {
    services_.history->Record(end, atUtcMs);
  }
}

std::optional<std::wstring> RunningTask::CarryOut(const TaskDefinition& task) {
  const std::wstring argument = win::Widen(task.argument);
  if (task.action == system::TaskAction::ShowReminder) {
    MakeReminder();
    reminder_->Show(argument);
    return std::nullopt;
  }
  if (system::CarryOutAction(services_.power, services_.launcher, task.action, argument)) return std::nullopt;
  return win::Widen(system::FailureText(task.action, task.argument));
}

// In the last second and a half before the due instant: what the dispatch will show is made now, hidden, so that
// at the instant it only has to be shown.
void RunningTask::PrepareDispatch() {
  if (Task().action != system::TaskAction::ShowReminder) return;
  MakeReminder();
  reminder_->Prepare(win::Widen(Task().argument));
}

void RunningTask::MakeReminder() {
  if (!reminder_)
    reminder_ = std::make_unique<ReminderWindow>(services_.background, services_.icon,
                                                 [this] { RemindAgain(ReminderWindow::kRemindAgainMinutes); });
}

void RunningTask::DropPrepared() {
  if (reminder_) reminder_->DropPrepared();
}

void RunningTask::FollowWithWakeTimer() {
  if (!services_.wakeTimer) return;
  // A task waiting for its condition has no instant to wake the machine for.
  const std::optional<int64_t> due =
      schedule_.Running() && !schedule_.Awaiting() ? std::optional(schedule_.DueUtcMs()) : std::nullopt;
  if (due == wakeFollows_) return;  // the instant stands: the timer too
  wakeFollows_ = due;
  // The setting is read when the instant moves, and when the settings window has written it.
  if (due && config::ReadWakeForTask(services_.config)) {
    services_.wakeTimer->Set(WakeInstantMs(*due, services_.clock.UtcMs()));
  } else {
    services_.wakeTimer->Cancel();
  }
}

void RunningTask::FollowWakeSetting() {
  wakeFollows_.reset();
  FollowWithWakeTimer();
}

void RunningTask::ShowWarning() {
  if (!warning_)
    warning_ = std::make_unique<WarningWindow>(
        services_.background, services_.icon, [this] { Cancel(CancelPlace::Warning); },
        [this] { Postpone(WarningWindow::kPostponeMinutes); });
  warning_->Show(win::Widen(system::InfoOf(Task().action).caption));
}

bool RunningTask::OnTimer(UINT_PTR id) {
  if (schedule_.Awaiting()) {
    if (id == kDelayTimer) TakeReading();
    return true;
  }
  if (id == kAimTimer) ::KillTimer(hwnd(), kAimTimer);
  const UINT_PTR secondTimer = Task().clockTime ? kClockTimeTimer : kDelayTimer;
  if (schedule_.Running() && (id == secondTimer || id == kAimTimer)) Apply(schedule_.Tick(Now()));
  return true;
}

}  // namespace tovrek::scheduler
