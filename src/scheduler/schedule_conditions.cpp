// The schedule's tasks that wait for a condition rather than a time (schedule.h).
#include "scheduler/schedule.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {

void Schedule::ArmCondition(const TaskDefinition& task, std::span<const uint32_t> processes, ScheduleClock now,
                            ScheduleActions& actions) {
  task_ = task;
  task_.count = 0;
  running_ = true;
  carriedOut_ = false;
  countdown_.Cancel();
  dueUtcMs_ = now.utcMs;
  watch_.emplace(*task.condition, processes, idleMinuteMs_);
  const KeptValues values =
      keepable_ ? KeptConditionValues({task.action, task.argument, *task.condition}) : KeptValues{};
  kept_ = !values.empty();
  if (values.empty()) {
    actions.kept = KeptChange::Remove;  // it runs, but is not kept: nor is a task it replaced
  } else {
    actions.kept = KeptChange::Write;
    actions.keptValues = values;
  }
  actions.changed = true;
  watchText_.clear();
  // A program whose processes all ended between the look at them and the arming: held at once.
  Watched(watch_->State(), now, actions);
}

ScheduleActions Schedule::Reading(const ConditionReading& reading, ScheduleClock now) {
  ScheduleActions actions;
  if (watch_) Watched(watch_->Reading(reading), now, actions);
  return actions;
}

ScheduleActions Schedule::ProcessEnded(uint32_t processId, ScheduleClock now) {
  ScheduleActions actions;
  if (watch_) Watched(watch_->Ended(processId), now, actions);
  return actions;
}

void Schedule::Watched(const ConditionState& state, ScheduleClock now, ScheduleActions& actions) {
  if (state.text != watchText_) {
    watchText_ = state.text;
    actions.changed = true;
  }
  if (!state.held) return;
  // Held: the task runs as a due task does.
  watch_.reset();
  actions.changed = true;
  if (system::IsPowerAction(task_.action) && warningOn_) {
    constexpr int64_t kWarningMs = Countdown::kWarningSeconds * 1000;
    countdown_.Arm(now.tick, kWarningMs, /*powerAction=*/true, /*warningOn=*/false);
    dueUtcMs_ = now.utcMs + kWarningMs;
    task_.count = Countdown::kWarningSeconds;
    actions.openWarning = true;
    return;
  }
  dueUtcMs_ = now.utcMs;
  actions.ended = EndOf(TaskEnding::CarriedOut);
  actions.carryOut = task_;
  Stop(actions);
  carriedOut_ = true;
}

ScheduleActions Schedule::ResumeCondition(const KeptConditionTask& kept, bool warningOn,
                                          std::span<const uint32_t> processes, ScheduleClock now) {
  ScheduleActions actions;
  warningOn_ = warningOn;
  keepable_ = true;  // it came back from the file whole
  const TaskDefinition task{.action = kept.action, .argument = kept.argument, .condition = kept.condition};
  const std::string caption(system::InfoOf(kept.action).caption);
  if (kept.condition.kind == ConditionKind::ProgramEnd && processes.empty()) {
    task_ = task;
    actions.kept = KeptChange::Remove;
    actions.ended = {.ending = TaskEnding::MissedNotRunning, .task = task, .dueUtcMs = now.utcMs};
    actions.missedText = "已错过的任务：" + caption + "（等待结束的程序 " + kept.condition.program + " 已不在运行）";
    return actions;
  }
  ArmCondition(task, processes, now, actions);
  if (actions.kept == KeptChange::Write) actions.kept = KeptChange::None;  // the file has it as it is
  actions.resumedText = "已恢复任务：" + caption + ' ' + ConditionSummary(kept.condition);
  return actions;
}

}  // namespace tovrek::scheduler
