#include "app/command_start.h"

#include "scheduler/task_counts.h"

namespace tovrek::app {

WithoutProgram DecideWithoutProgram(const Command& command, std::string_view nowText) {
  using Kind = WithoutProgram::Kind;
  if (!command.action) return {Kind::TellIdle, ""};
  if (const auto* at = std::get_if<ClockTime>(&command.time)) {
    const scheduler::ClockCount counted =
        scheduler::CountToClockTime(at->tomorrow ? scheduler::kDayTomorrow : scheduler::kDayToday,
                                    scheduler::TimeText(at->hour, at->minute, at->second), nowText);
    if (counted.kind == scheduler::ClockCount::Kind::TimePassed)
      return {Kind::Refuse, "您设置的时间已过,请重新设置时间"};
  } else if (const auto* in = std::get_if<Delay>(&command.time)) {
    if (!scheduler::CountDelay(in->minutesText)) return {Kind::Refuse, "请输入一个1到300以内的数字！"};
  }
  return {Kind::StartProgram, ""};
}

}  // namespace tovrek::app
