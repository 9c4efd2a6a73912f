#include "scheduler/task_texts.h"

#include "win/ascii_text.h"

namespace tovrek::scheduler {

std::string TimeLeftText(int64_t secondsLeft, TimeLeftForm form) {
  const int64_t n = secondsLeft < 0 ? 0 : secondsLeft;
  const int64_t hours = n / 3600, minutes = n % 3600 / 60, seconds = n % 60;
  std::string text;
  if (form == TimeLeftForm::Countdown) {
    text = std::to_string(hours) + "小时" + std::to_string(minutes) + "分钟" + std::to_string(seconds) + "秒";
    return text;
  }
  const bool showMinutes = hours > 0 || minutes > 0 || form == TimeLeftForm::Status;
  if (hours > 0) {
    text = std::to_string(hours) + "小时";
    win::AppendZeroPadded(text, minutes, 2);
  } else if (showMinutes) {
    text = std::to_string(minutes);
  }
  if (showMinutes) {
    text += "分";
    win::AppendZeroPadded(text, seconds, 2);
  } else {
    text = std::to_string(seconds);
  }
  return text + "秒";
}

std::string CountdownText(int64_t secondsLeft) {
  return "距离您设定的任务还有" + TimeLeftText(secondsLeft, TimeLeftForm::Countdown);
}

std::string NextInstantLine(std::string_view nextInstant) { return "下次：" + std::string(nextInstant); }

std::string RepeatCountdownText(std::string_view nextInstant, int64_t secondsLeft) {
  return NextInstantLine(nextInstant) + "，还有" + TimeLeftText(secondsLeft, TimeLeftForm::Countdown);
}

std::string WarningText(std::string_view actionName) {
  std::string text = "您的计算机将在30秒后";
  text += actionName;
  return text;
}

std::string SelfCloseText(int secondsLeft) { return "本窗口10秒后自动关闭    " + std::to_string(secondsLeft); }

}  // namespace tovrek::scheduler
