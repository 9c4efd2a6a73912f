// The daytime reply reader on any bytes a server could send. A reply it accepts names a real instant, and
// says so in its own characters: health "0", and the date and time written back out are the ones it holds.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz_check.h"
#include "timesync/daytime_reply.h"
#include "timesync/utc_arithmetic.h"

using namespace tovrek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view received(reinterpret_cast<const char*>(data), size);

  const timesync::ReplyProgress progress = timesync::CheckReplyProgress(received);
  const std::string_view window = received.substr(0, timesync::kMaxReplyBytes);
  const std::size_t start = window.find_first_not_of("\r\n");
  const bool lineEnded = start != std::string_view::npos && window.find('\n', start) != std::string_view::npos;
  FUZZ_CHECK((progress == timesync::ReplyProgress::Complete) == lineEnded, "a line judged ended or not wrongly");
  if (progress == timesync::ReplyProgress::TooLong)
    FUZZ_CHECK(received.size() >= timesync::kMaxReplyBytes, "a short reply judged too long");

  const auto named = timesync::ParseDaytimeReply(received);
  if (!named) return 0;
  FUZZ_CHECK(timesync::IsValidUtc(*named), "a reply taken whose date or time does not exist");
  FUZZ_CHECK(named->year >= 2000 && named->year <= 2099 && named->millisecond == 0, "a year or fraction from nowhere");

  const std::size_t first = received.find_first_not_of("\r\n");
  std::string_view line = received.substr(first);
  line = line.substr(0, line.find_first_of("\r\n"));
  FUZZ_CHECK(line.size() >= 30 && line[29] == '0', "a reply taken from a server that is not healthy");
  char expected[32];
  std::snprintf(expected, sizeof expected, "%02d-%02d-%02d %02d:%02d:%02d", named->year - 2000, named->month,
                named->day, named->hour, named->minute, named->second);
  FUZZ_CHECK(line.substr(6, 17) == expected, "the instant taken is not the one the reply names");
  return 0;
}
