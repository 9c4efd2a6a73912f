#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrek::scheduler {

// The time left in the forms the program shows it in (a negative value is shown as 0):
enum class TimeLeftForm {
  Countdown,  // the main window's label: every unit, no zeros in front: "1小时2分钟5秒", "0小时0分钟5秒"
  Tip,  // the tray tip: from the largest unit there is, two digits below it: "1小时02分05秒", "12分05秒", "5秒"
  Status,  // the /status line: as the tip, with the minutes always there: "12分05秒", "0分05秒"
};
std::string TimeLeftText(int64_t secondsLeft, TimeLeftForm form);

// Countdown label of the main window for the seconds left, as hours, minutes and
// seconds without leading zeros: 3725 -> "距离您设定的任务还有1小时2分钟5秒".
// A negative value is shown as 0.
std::string CountdownText(int64_t secondsLeft);

// How a repeating task names its next instant (its weekday and time, "周一 18:00:00"): "下次：周一 18:00:00".
std::string NextInstantLine(std::string_view nextInstant);
// A repeating task's countdown label: "下次：周一 18:00:00，还有1小时2分钟5秒".
std::string RepeatCountdownText(std::string_view nextInstant, int64_t secondsLeft);

// Warning window text: "您的计算机将在30秒后" directly followed by the action's name.
std::string WarningText(std::string_view actionName);

// Self-closing line of the warning and reminder windows, four blanks before the
// number: "本窗口10秒后自动关闭    9".
std::string SelfCloseText(int secondsLeft);

}  // namespace tovrek::scheduler
