#include "scheduler/running_task.h"

#include "scheduler/reminder_window_win.h"
#include "scheduler/task_counts.h"
#include "scheduler/warning_window_win.h"
#include "system/carry_out_win.h"
#include "system/task_actions.h"
#include "win/text.h"

namespace tovrek::scheduler {

RunningTask::RunningTask(RunningTaskServices& services, Callbacks callbacks)
    : services_(services), callbacks_(std::move(callbacks)) {
  // A message-only window carries the timers.
  CreateArgs args;
  args.className = L"Tovrek2010.RunningTask";
  args.style = 0;
  args.parent = HWND_MESSAGE;
  Create(args);
}

RunningTask::~RunningTask() = default;

TickTime RunningTask::Now() const { return {services_.clock.MonotonicMs(), services_.clock.AwakeMs()}; }

bool RunningTask::Start(const TaskDefinition& task, bool warningOn) {
  if (Running()) return false;
  task_ = task;
  secondsLeft_.reset();
  carriedOut_ = false;
  if (task.clockTime) {
    dueTime_ = task.targetTime;
  } else {
    const system::LocalTime now = services_.clock.Now();
    dueTime_ = win::Widen(TimeOfDayAfter(now.hour, now.minute, now.second, task.count));
  }
  countdown_.Arm(Now(), task.count, system::IsPowerAction(task.action), warningOn, task.daily);
  timer_ = task.clockTime ? kClockTimeTimer : kDelayTimer;
  ::SetTimer(hwnd(), timer_, 1000, nullptr);
  if (callbacks_.changed) callbacks_.changed();
  return true;
}

void RunningTask::Stop() {
  ::KillTimer(hwnd(), kDelayTimer);
  ::KillTimer(hwnd(), kClockTimeTimer);
  ::KillTimer(hwnd(), kAimTimer);
  timer_ = 0;
  countdown_.Cancel();
  secondsLeft_.reset();
}

void RunningTask::Cancel() {
  Stop();
  DropPrepared();
  carriedOut_ = false;
  if (callbacks_.changed) callbacks_.changed();
}

void RunningTask::OnTick() {
  const Countdown::Tick tick = countdown_.OnTick(Now());
  if (tick.secondsLeft) secondsLeft_ = tick.secondsLeft;
  if (tick.openWarning) ShowWarning();
  // The last tick is aimed at the due instant rather than left to the second's timer.
  if (tick.aimInMs) {
    ::SetTimer(hwnd(), kAimTimer, static_cast<UINT>(*tick.aimInMs > 0 ? *tick.aimInMs : 1), nullptr);
    PrepareDispatch();
  }
  if (tick.missed) {
    Stop();
    DropPrepared();
    carriedOut_ = false;
    if (callbacks_.missed) callbacks_.missed();
  } else if (tick.dispatch) {
    Dispatch();
  } else if (tick.secondsLeft && callbacks_.changed) {
    callbacks_.changed();
  }
}

void RunningTask::Dispatch() {
  // The task runs exactly once: its timer stops before anything can take time or ask a question.
  Stop();
  carriedOut_ = true;
  const system::TaskAction action = task_.action;
  bool done = true;
  if (action == system::TaskAction::ShowReminder) {
    if (!reminder_) reminder_ = std::make_unique<ReminderWindow>(services_.background, services_.icon);
    reminder_->Show(task_.argument);
  } else {
    if (system::IsPowerAction(action) && callbacks_.beforePowerAction) callbacks_.beforePowerAction();
    done = system::CarryOutAction(services_.power, services_.launcher, action, task_.argument);
  }
  if (callbacks_.changed) callbacks_.changed();
  if (!done && callbacks_.failed)
    callbacks_.failed(win::Widen(system::FailureText(action, win::Narrow(task_.argument))));
}

// In the last second and a half before the due instant: what the dispatch will show is made now, hidden, so that
// at the instant it only has to be shown.
void RunningTask::PrepareDispatch() {
  if (task_.action != system::TaskAction::ShowReminder) return;
  if (!reminder_) reminder_ = std::make_unique<ReminderWindow>(services_.background, services_.icon);
  reminder_->Prepare(task_.argument);
}

// A task that ends without being carried out leaves nothing prepared behind.
void RunningTask::DropPrepared() {
  if (reminder_) reminder_->DropPrepared();
}

void RunningTask::ShowWarning() {
  if (!warning_) warning_ = std::make_unique<WarningWindow>(services_.background, services_.icon, [this] { Cancel(); });
  warning_->Show(win::Widen(system::InfoOf(task_.action).caption));
}

bool RunningTask::OnTimer(UINT_PTR id) {
  if (id == kAimTimer) ::KillTimer(hwnd(), kAimTimer);
  if (timer_ != 0 && (id == timer_ || id == kAimTimer)) OnTick();
  return true;
}

}  // namespace tovrek::scheduler
