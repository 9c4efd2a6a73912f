/*
 * Words the outcome of a clock correction in Chinese, and turns a session's last state into an
 * exit code and a line to print. DurationText drops the sign and ChangeText puts it back, so the
 * details lines use whichever suits the sentence. No state is kept between calls.
 */
#include "timesync/sync_report.h"

#include <cstdio>

#include "timesync/sync_session.h"

namespace tovrek::timesync {
namespace {

// Formats that use fewer than three numbers ignore the rest, and snprintf cuts the text to the
// buffer.
std::string Format(const char* format, long long a, long long b = 0, long long c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

int64_t Magnitude(int64_t ms) { return ms < 0 ? -ms : ms; }

std::string Server(std::string_view server) { return std::string(server) + "："; }

}  // namespace

std::string DurationText(int64_t ms) {
  ms = Magnitude(ms);
  constexpr int64_t kMinute = 60'000, kHour = 60 * kMinute, kDay = 24 * kHour;
  // Rounded to the unit shown last; the form is chosen after the rounding (59.96 s is "1 分 0 秒").
  if (const int64_t tenths = (ms + 50) / 100; tenths * 100 < kMinute)
    return Format("%lld.%lld 秒", tenths / 10, tenths % 10);
  // Whole seconds, still held in milliseconds: 3,599,600 becomes 3,600,000, which is no longer
  // under an hour and so reads "1 小时 0 分 0 秒".
  const int64_t seconds = (ms + 500) / 1000 * 1000;
  if (seconds < kHour) return Format("%lld 分 %lld 秒", seconds / kMinute, seconds % kMinute / 1000);
  const int64_t minutes = (ms + kMinute / 2) / kMinute * kMinute;
  // The minutes decide whether days are shown: 23:59:30 rounds to 1440 minutes and reads "1 天 0 小时
  // 0 分", while 23:59:29 keeps its seconds.
  if (minutes < kDay)
    return Format("%lld 小时 %lld 分 %lld 秒", seconds / kHour, seconds % kHour / kMinute, seconds % kMinute / 1000);
  return Format("%lld 天 %lld 小时 %lld 分", minutes / kDay, minutes % kDay / kHour, minutes % kHour / kMinute);
}

std::string ChangeText(int64_t offsetMs) {
  // The sign comes from the unrounded offset, so -250 gives "-0.3 秒" and zero gets a plus.
  std::string text(offsetMs < 0 ? "-" : "+");
  text += DurationText(offsetMs);
  return text;
}

std::string LargeChangeQuestion(int64_t offsetMs) {
  return "系统时间与标准时间相差 " + DurationText(offsetMs) + "，确定要校正吗？";
}

std::string CorrectedDetails(std::string_view server, int64_t offsetMs, uint64_t roundTripMs) {
  return Server(server) + "已校正 " + ChangeText(offsetMs) + "（往返 " + std::to_string(roundTripMs) + " 毫秒）";
}

std::string AlreadyRightDetails(std::string_view server, int64_t offsetMs) {
  return Server(server) + "误差 " + DurationText(offsetMs) + "，无需校正";
}

std::string DeclinedDetails(std::string_view server, int64_t offsetMs) {
  return Server(server) + "相差 " + ChangeText(offsetMs) + "，未校正";
}

std::string RefusedDetails(std::string_view server, int64_t offsetMs, std::string_view systemWords) {
  std::string text = Server(server) + "需校正 " + ChangeText(offsetMs) + "，系统拒绝";
  if (!systemWords.empty()) text.append("：").append(systemWords);
  return text;
}

std::string NoAnswerDetails(std::size_t asked) {
  // Any number but one takes the counted form, zero included.
  return asked == 1 ? std::string("服务器没有回答") : "所问的 " + std::to_string(asked) + " 台服务器都没有回答";
}

std::string UnusableAnswersDetails(std::size_t answers, std::string_view lastServer, std::string_view lastReason) {
  return "收到 " + std::to_string(answers) + " 个回答，都不可用（最后一个来自 " + std::string(lastServer) + "：" +
         std::string(lastReason) + "）";
}

SyncCommandOutcome SyncCommandOutcomeOf(SessionState state, std::string_view details) {
  const std::string told(details);
  switch (state) {
    // The session ends in Done both when it set the clock and when the clock was already right.
    case SessionState::Done:
      return {0, told};
    case SessionState::Refused:
      return {3, told};
    case SessionState::Declined:
      return {2, told + "（命令行不做超过 12 小时的校正，请在“网络校时”窗口中确认）"};
    case SessionState::Failed:
      return {2, "校时失败：" + told};
    // Idle, Synchronising, Setting and Closed carry no outcome, so `details` is left out and the
    // time limit is given as the reason.
    default:
      break;
  }
  return {2, "校时失败：" + std::string(kNoAnswerInTime)};
}

}  // namespace tovrek::timesync
