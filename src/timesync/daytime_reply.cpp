#include "timesync/daytime_reply.h"

#include "timesync/utc_arithmetic.h"
#include "win/ascii_text.h"

namespace tovrek::timesync {
namespace {

// Places within the line, counted from its first character (the first digit of the Julian date).
constexpr std::size_t kDateAt = 6;   // YY-MM-DD
constexpr std::size_t kTimeAt = 15;  // HH:MM:SS
constexpr std::size_t kHealthAt = 29;
constexpr std::string_view kLineEnds = "\r\n";

std::string_view SkipLeadingLineEnds(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kLineEnds);
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// "aa?bb?cc" with separator `separator`: the three numbers, or false.
bool ThreeFields(std::string_view line, std::size_t at, char separator, int (&fields)[3]) {
  if (line[at + 2] != separator || line[at + 5] != separator) return false;
  for (int i = 0; i < 3; ++i) {
    fields[i] = win::DigitsAt(line, at + 3 * static_cast<std::size_t>(i), 2);
    if (fields[i] < 0) return false;
  }
  return true;
}

}  // namespace

ReplyProgress CheckReplyProgress(std::string_view received) {
  const std::string_view text = SkipLeadingLineEnds(received.substr(0, kMaxReplyBytes));
  if (text.find('\n') != std::string_view::npos) return ReplyProgress::Complete;
  return received.size() >= kMaxReplyBytes ? ReplyProgress::TooLong : ReplyProgress::Incomplete;
}

std::optional<system::UtcTime> ParseDaytimeReply(std::string_view reply) {
  std::string_view line = SkipLeadingLineEnds(reply);
  line = line.substr(0, line.find_first_of(kLineEnds));
  if (line.size() <= kHealthAt || line[kHealthAt] != '0') return std::nullopt;
  if (line[kDateAt - 1] != ' ' || line[kTimeAt - 1] != ' ' || line[kTimeAt + 8] != ' ' || line[kHealthAt - 1] != ' ')
    return std::nullopt;
  int date[3];
  int time[3];
  if (!ThreeFields(line, kDateAt, '-', date) || !ThreeFields(line, kTimeAt, ':', time)) return std::nullopt;
  const system::UtcTime named{2000 + date[0], date[1], date[2], time[0], time[1], time[2], 0};
  if (!IsValidUtc(named)) return std::nullopt;
  return named;
}

bool ReportsUnhealthy(std::string_view reply) {
  std::string_view line = SkipLeadingLineEnds(reply);
  line = line.substr(0, line.find_first_of(kLineEnds));
  return line.size() > kHealthAt && line[kHealthAt] != '0';
}

}  // namespace tovrek::timesync
