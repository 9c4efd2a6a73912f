#pragma once
// The one running task on the Windows side: it carries out what the schedule (schedule.h) decides. It runs the
// countdown's timers (one second, on a timer of its own for a delay and another for a time of day, and one shot
// aimed at the due instant), shows the 30-second warning and the reminder (a reminder's window made, hidden, in
// the last second and a half, so that at the instant it only has to be shown), carries the action out, and
// writes the settings file's [Task] section. It tells its listener when what the views show changes.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "scheduler/civil_time.h"
#include "scheduler/history_file.h"
#include "scheduler/schedule.h"
#include "scheduler/task_definition.h"
#include "system/condition_probes.h"
#include "system/process_end_watch_win.h"
#include "system/services.h"
#include "system/wake_timer.h"
#include "win/window.h"

namespace tovrek::scheduler {

class WarningWindow;
class ReminderWindow;

struct RunningTaskServices {
  system::Clock& clock;
  system::Power& power;
  system::Launcher& launcher;
  config::ConfigFile& config;      // keeps the task over a restart
  const TimeZone& zone;            // the wall clock's time zone
  HBITMAP background = nullptr;    // the warning and reminder windows' picture (not owned)
  HICON icon = nullptr;            // their icon (not owned)
  TaskHistory* history = nullptr;  // where each end of a task is written; none: not written
  // With the setting "唤醒计算机执行任务" on, set for a minute before each instant of the running task (not owned;
  // none: no machine is woken).
  system::WakeTimer* wakeTimer = nullptr;
  // What a task waiting for a condition reads of the machine.
  system::ConditionProbes* probes = nullptr;
  // The length of a minute of "无人操作": a test's short real wait takes a shorter one.
  uint32_t idleMinuteMs = 60'000;
};

class RunningTask : public win::Window {
 public:
  static constexpr UINT_PTR kDelayTimer = 2;      // delay
  static constexpr UINT_PTR kClockTimeTimer = 3;  // time of day
  static constexpr UINT_PTR kAimTimer = 4;        // one shot at the due instant, set in the last second
  // A process a task waits for has ended (wParam: its id), posted from the system's wait thread.
  static constexpr UINT kProcessEndedMessage = WM_APP + 29;

  struct Callbacks {
    std::function<void()> beforePowerAction;  // a shutdown, restart or log-off is about to be requested
    std::function<void()> changed;            // armed, a second passed, ended or cancelled
    // The task could not be carried out; runs after `changed`.
    std::function<void(const std::wstring& failureText)> failed;
    // A task's instant passed without it being carried out (at start, or on waking): what to tell the user.
    std::function<void(const std::wstring& missedText)> missed;
    // A kept task was taken up again at start: what to tell the user.
    std::function<void(const std::wstring& resumedText)> resumed;
  };

  RunningTask(RunningTaskServices& services, Callbacks callbacks);
  ~RunningTask() override;

  // Arms `task`; `warningOn` is the warning setting. A running task is replaced: true when one was.
  bool Arm(const TaskDefinition& task, bool warningOn);
  // At start: takes up the task the settings file keeps, or drops it as missed.
  void Resume(bool warningOn);
  // Stops the countdown (whether or not one runs) and tells the listener; a task that ran is written to the
  // history as cancelled at `place`.
  void Cancel(CancelPlace place);
  // The program is about to end: a task it does not keep over a restart ends with it (written as cancelled by
  // quitting); a kept one is taken up again, or told as missed, at the next start.
  void EndWithProgram();
  // Moves the running task's instant `minutes` on, this time only ("推迟10分钟", /postpone); the warning closes
  // and opens again before the new instant. False when no task runs, or it waits for its condition still (it has
  // no instant to move).
  bool Postpone(int64_t minutes);
  // The reminder just shown, once more `minutes` from now ("10分钟后再提醒"). False when the last thing done was
  // not showing it (a task armed or cancelled since).
  bool RemindAgain(int64_t minutes);
  // The setting "唤醒计算机执行任务" may have changed: the wake timer of a running task is set or cancelled by it.
  void FollowWakeSetting();
  // The instant the running task is due, ms since 1970 (UTC).
  int64_t DueUtcMs() const { return schedule_.DueUtcMs(); }

  bool Running() const { return schedule_.Running(); }
  // The running task waits for its condition still: the views show what it waits for (When()).
  bool Awaiting() const { return schedule_.Awaiting(); }
  // True when the last task ended by being carried out rather than cancelled.
  bool CarriedOut() const { return schedule_.CarriedOut(); }
  const TaskDefinition& Task() const { return schedule_.Task(); }
  // The seconds left now; nothing when no task runs.
  std::optional<int64_t> SecondsLeft() const;
  // The time of day the task is due, "hh:mm:ss".
  std::wstring DueTime() const;
  // When it is due as the views say it: "周一 18:00:00" for a repeating task, "18:00:00" for any other (UTF-8).
  std::string When() const { return schedule_.When(); }

  WarningWindow* Warning() const { return warning_.get(); }
  ReminderWindow* Reminder() const { return reminder_.get(); }

 protected:
  bool OnTimer(UINT_PTR id) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  ScheduleClock Now() const;
  void StartTimer();
  void Apply(const ScheduleActions& actions);
  void WriteKept(const ScheduleActions& actions);
  // The history's line for `end` (every end the schedule reports goes through here, a postponed instant's too);
  // `amend`: in place of the line written ahead of a power request the system then refused.
  void Record(const TaskEnd& end, int64_t atUtcMs, bool amend = false);
  // Carries the task out; the text to tell the user when it could not be.
  std::optional<std::wstring> CarryOut(const TaskDefinition& task);
  void PrepareDispatch();
  void MakeReminder();
  void DropPrepared();
  void ShowWarning();
  // The wake timer follows the running task's instant (set, moved, cancelled).
  void FollowWithWakeTimer();
  // A task waiting for a condition: the processes of its program, waited on (their ids); a reading of the
  // machine each second for the others.
  std::vector<uint32_t> WatchProgram(const std::string& program);
  void TakeReading();
  // When the condition awaited is read next (ConditionWatch::NextReadingMs).
  UINT ReadingMs() const;
  void ResumeCondition(const KeptConditionTask& kept, bool warningOn);

  RunningTaskServices& services_;
  Callbacks callbacks_;
  Schedule schedule_;
  std::unique_ptr<WarningWindow> warning_;
  std::unique_ptr<ReminderWindow> reminder_;
  std::optional<int64_t> wakeFollows_;  // the instant the wake timer was last set or cancelled for
  std::unique_ptr<system::ProcessEndWatch> processes_;
};

}  // namespace tovrek::scheduler
