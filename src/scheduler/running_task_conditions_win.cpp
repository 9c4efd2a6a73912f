// The running task's side of a task that waits for a condition (schedule.h): the processes of a program waited
// on through their handles, and a reading of the machine each second for the other conditions.
#include "scheduler/running_task.h"
#include "scheduler/conditions.h"
#include "win/text.h"

namespace tovrek::scheduler {

std::vector<uint32_t> RunningTask::WatchProgram(const std::string& program) {
  processes_ = std::make_unique<system::ProcessEndWatch>(hwnd(), kProcessEndedMessage);
  std::vector<uint32_t> watched;
  if (!services_.probes) return watched;
  unsigned long error = 0;
  const std::optional<std::vector<system::ProcessEntry>> running = services_.probes->Processes(error);
  if (!running) return watched;
  for (const system::ProcessEntry& process : *running) {
    if (!SameProgramName(win::Narrow(process.exeName), program)) continue;
    // One that cannot be opened now has ended since the panel looked (it refuses any other).
    HANDLE handle = services_.probes->OpenToWait(process.id, error);
    if (handle && processes_->Add(process.id, handle)) watched.push_back(process.id);
  }
  return watched;
}

void RunningTask::ResumeCondition(const KeptConditionTask& kept, bool warningOn) {
  std::vector<uint32_t> processes;
  if (kept.condition.kind == ConditionKind::ProgramEnd) processes = WatchProgram(kept.condition.program);
  const ScheduleActions actions = schedule_.ResumeCondition(kept, warningOn, processes, Now());
  StartTimer();
  Apply(actions);
  if (schedule_.AwaitsReadings()) TakeReading();
}

UINT RunningTask::ReadingMs() const { return schedule_.NextReadingMs().value_or(1000); }

void RunningTask::TakeReading() {
  if (!services_.probes || !schedule_.Awaiting()) return;
  const ScheduleClock now = Now();
  ConditionReading reading{.at = now.tick};
  unsigned long error = 0;
  switch (Task().condition->kind) {
    case ConditionKind::Idle:
      // Unreadable: an input just now, so that nothing runs on a reading the system did not give.
      if (!services_.probes->LastInput(reading.tickCount, reading.lastInputTick, error))
        reading.lastInputTick = reading.tickCount;
      break;
    case ConditionKind::NetIdle:
      reading.counters = services_.probes->Traffic(error);
      break;
    case ConditionKind::CpuIdle:
      reading.times = services_.probes->Processors(error);
      break;
    case ConditionKind::ProgramEnd:
      return;
  }
  Apply(schedule_.Reading(reading, now));
  // The next reading when it is due: the idle time's next minute, say, rather than every second.
  if (schedule_.AwaitsReadings()) ::SetTimer(hwnd(), kDelayTimer, ReadingMs(), nullptr);
}

LRESULT RunningTask::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProcessEndedMessage) {
    if (schedule_.Awaiting()) Apply(schedule_.ProcessEnded(static_cast<uint32_t>(wParam), Now()));
    return 0;
  }
  return Window::OnMessage(message, wParam, lParam);
}

}  // namespace tovrek::scheduler
