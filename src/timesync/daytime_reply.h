#pragma once
// The reply of a NIST daytime server (RFC 867, TCP port 13): one line of text, sent after a line feed,
//   "\nJJJJJ YY-MM-DD HH:MM:SS TT L H msADV UTC(NIST) *\n"
// with the modified Julian date, the UTC date and time, the daylight-saving code, the leap-second
// indicator, the server's health ("0" when healthy), the advance it applied for the trip and the on-time
// marker "*", which leaves the server so as to arrive at the UTC second the line names.
#include <cstddef>
#include <optional>
#include <string_view>

#include "system/utc_time.h"

namespace tovrek::timesync {

// A real reply is about fifty bytes; more than this without the end of the line is not a daytime reply.
inline constexpr std::size_t kMaxReplyBytes = 256;

// Where the bytes received so far on one connection stand.
enum class ReplyProgress {
  Incomplete,  // the line has not ended yet
  Complete,    // the line has ended: judge it
  TooLong,     // kMaxReplyBytes received and no line in them
};
ReplyProgress CheckReplyProgress(std::string_view received);

// The UTC date and time that a reply names, to the second, when the reply is usable: the server reports
// itself healthy and the date and time form a real instant (no month 13, no 31 February, no 24:00:00).
// The line is read from its own first character, whether or not the leading line feed came with it.
std::optional<system::UtcTime> ParseDaytimeReply(std::string_view reply);

// True when the line is long enough to hold the health character and it is not "0": the server says its own
// clock is not to be trusted.
bool ReportsUnhealthy(std::string_view reply);

}  // namespace tovrek::timesync
