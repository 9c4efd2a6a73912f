#pragma once
// What a clock correction tells the user, in words: the change applied and the server that answered, why an
// attempt failed, and the question asked before a change so large that it is more likely a server's fault
// (or a dead clock battery) than a drift. All texts are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrek::timesync {

// A change of more than this asks first.
inline constexpr int64_t kConfirmChangeOverMs = 12LL * 3600 * 1000;
// A clock this close to the server's is left as it is.
inline constexpr int64_t kAlreadyRightBelowMs = 250;

inline bool NeedsConfirmation(int64_t offsetMs) {
  return offsetMs > kConfirmChangeOverMs || -offsetMs > kConfirmChangeOverMs;
}
inline bool IsAlreadyRight(int64_t offsetMs) {
  return offsetMs < kAlreadyRightBelowMs && -offsetMs < kAlreadyRightBelowMs;
}

// A length of time without its sign: "3.2 秒" under a minute, "5 分 3 秒" under an hour, "2 小时 15 分 3 秒"
// under a day, "3 天 2 小时 15 分" from a day on (rounded to the unit shown last, the seconds to a tenth).
std::string DurationText(int64_t ms);
// A change with its sign: "+3.2 秒", "-1 小时 0 分 0 秒".
std::string ChangeText(int64_t offsetMs);

// "系统时间与标准时间相差 3 天 2 小时 15 分，确定要校正吗？"
std::string LargeChangeQuestion(int64_t offsetMs);

// The details line under the outcome. `server` is the name of the server that answered.
std::string CorrectedDetails(std::string_view server, int64_t offsetMs, uint64_t roundTripMs);
std::string AlreadyRightDetails(std::string_view server, int64_t offsetMs);
std::string DeclinedDetails(std::string_view server, int64_t offsetMs);
// The system refused to set the clock; `systemWords` is its own message (may be empty).
std::string RefusedDetails(std::string_view server, int64_t offsetMs, std::string_view systemWords);
// No usable answer: none came from `asked` servers, or `answers` came and none was usable, the last from
// `lastServer` for the reason `lastReason`.
std::string NoAnswerDetails(std::size_t asked);
std::string UnusableAnswersDetails(std::size_t answers, std::string_view lastServer, std::string_view lastReason);

// "/synctime": the process's exit code and what it prints, from the session's state at its end and its details
// line. 0: set, or already right; 2: no usable answer (or a change too large to make unasked); 3: the system
// refused to set the clock.
struct SyncCommandOutcome {
  int exitCode = 2;
  std::string text;
  friend bool operator==(const SyncCommandOutcome&, const SyncCommandOutcome&) = default;
};
enum class SessionState : int;
SyncCommandOutcome SyncCommandOutcomeOf(SessionState state, std::string_view details);
inline constexpr std::string_view kNoAnswerInTime = "15 秒内没有可用的回答";

// Why an answer was not used.
inline constexpr std::string_view kUnhealthyReason = "服务器报告自身时间不可靠";
inline constexpr std::string_view kMalformedReason = "回答无法识别";
inline constexpr std::string_view kStopAskingReason = "服务器要求停止询问";

}  // namespace tovrek::timesync
