#pragma once
// The one running task: its countdown on a one-second timer of its own (one for a delay, another for a time
// of day), the 30-second warning before a power action, and the dispatch at zero. A reminder's window is made,
// hidden, in the last second and a half, so that at the instant it only has to be shown. It tells its listener
// when it starts, each second, and when it ends or is cancelled.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "scheduler/countdown.h"
#include "scheduler/task_definition.h"
#include "system/services.h"
#include "win/window.h"

namespace tovrek::scheduler {

class WarningWindow;
class ReminderWindow;

struct RunningTaskServices {
  system::Clock& clock;
  system::Power& power;
  system::Launcher& launcher;
  HBITMAP background = nullptr;  // the warning and reminder windows' picture (not owned)
  HICON icon = nullptr;          // their icon (not owned)
};

class RunningTask : public win::Window {
 public:
  static constexpr UINT_PTR kDelayTimer = 2;      // delay
  static constexpr UINT_PTR kClockTimeTimer = 3;  // time of day
  static constexpr UINT_PTR kAimTimer = 4;        // one shot at the due instant, set in the last second

  struct Callbacks {
    std::function<void()> beforePowerAction;  // a power action is about to be requested
    std::function<void()> changed;            // started, a second passed, ended or cancelled
    // The task could not be carried out; runs after the task has ended (and `changed` has run).
    std::function<void(const std::wstring& failureText)> failed;
    // A daily task found its instant passed on waking from sleep: it was not carried out and has stopped.
    std::function<void()> missed;
  };

  RunningTask(RunningTaskServices& services, Callbacks callbacks);
  ~RunningTask() override;

  // Starts `task`; `warningOn` is the warning setting. Does nothing and returns false while a task runs.
  bool Start(const TaskDefinition& task, bool warningOn);
  // Stops the countdown (whether or not one runs) and tells the listener.
  void Cancel();

  bool Running() const { return timer_ != 0; }
  // True when the last task ended by being carried out rather than cancelled.
  bool CarriedOut() const { return carriedOut_; }
  const TaskDefinition& Task() const { return task_; }
  // The seconds shown on the last tick; nothing before the first.
  std::optional<int64_t> SecondsLeft() const { return secondsLeft_; }
  // The time of day the task is due, "hh:mm:ss".
  const std::wstring& DueTime() const { return dueTime_; }
  // The timer that runs the countdown: kDelayTimer, kClockTimeTimer, or 0 when none runs.
  UINT_PTR Timer() const { return timer_; }

  WarningWindow* Warning() const { return warning_.get(); }
  ReminderWindow* Reminder() const { return reminder_.get(); }

 protected:
  bool OnTimer(UINT_PTR id) override;

 private:
  void OnTick();
  void Dispatch();
  void PrepareDispatch();
  void DropPrepared();
  void ShowWarning();
  void Stop();
  TickTime Now() const;

  RunningTaskServices& services_;
  Callbacks callbacks_;
  TaskDefinition task_;
  Countdown countdown_;
  UINT_PTR timer_ = 0;
  bool carriedOut_ = false;
  std::optional<int64_t> secondsLeft_;
  std::wstring dueTime_;
  std::unique_ptr<WarningWindow> warning_;
  std::unique_ptr<ReminderWindow> reminder_;
};

}  // namespace tovrek::scheduler
