#include "scheduler/task_texts.h"

namespace tovrek::scheduler {

namespace {

std::string HoursMinutesSeconds(int64_t secondsLeft) {
  const int64_t n = secondsLeft < 0 ? 0 : secondsLeft;
  std::string text = std::to_string(n / 3600);
  text += "小时";
  text += std::to_string(n % 3600 / 60);
  text += "分钟";
  text += std::to_string(n % 60);
  text += "秒";
  return text;
}

}  // namespace

std::string CountdownText(int64_t secondsLeft) { return "距离您设定的任务还有" + HoursMinutesSeconds(secondsLeft); }

std::string NextInstantLine(std::string_view nextInstant) { return "下次：" + std::string(nextInstant); }

std::string RepeatCountdownText(std::string_view nextInstant, int64_t secondsLeft) {
  return NextInstantLine(nextInstant) + "，还有" + HoursMinutesSeconds(secondsLeft);
}

std::string WarningText(std::string_view actionName) {
  std::string text = "您的计算机将在30秒后";
  text += actionName;
  return text;
}

std::string SelfCloseText(int secondsLeft) { return "本窗口10秒后自动关闭    " + std::to_string(secondsLeft); }

}  // namespace tovrek::scheduler
