// The time texts of the task panel and the stored time inputs: the "hh:mm:ss" texts the clock-time count
// compares, the typed minutes of a delay, and the conversions of the texts read from the settings file.
// Each result is checked against plain arithmetic on the numbers the texts stand for.
//
// Input: a selector byte, then FuzzedDataProvider fields as each case reads them.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "config/conversions.h"
#include "config/transparency_choice.h"
#include "lock/transparency.h"
#include "fuzz_check.h"
#include "scheduler/picker_time.h"
#include "scheduler/task_counts.h"

namespace {

using namespace tovrek;
using scheduler::ClockCount;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Seconds of the day of a well-formed "hh:mm:ss", found digit by digit.
std::optional<int> ReferenceSeconds(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!IsDigit(text[i])) return std::nullopt;
  const int h = std::atoi(std::string(text.substr(0, 2)).c_str());
  const int m = std::atoi(std::string(text.substr(3, 2)).c_str());
  const int s = std::atoi(std::string(text.substr(6, 2)).c_str());
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

void CheckClockCount(int day, std::string_view target, std::string_view now) {
  const ClockCount count = scheduler::CountToClockTime(day, target, now);
  const std::optional<int> t = ReferenceSeconds(target);
  const std::optional<int> n = ReferenceSeconds(now);
  if (!t || !n) {
    FUZZ_CHECK(count.kind == ClockCount::Kind::TimePassed, "a task armed from a malformed time text");
    return;
  }
  if (day == scheduler::kDayTomorrow) {
    FUZZ_CHECK(count.kind == ClockCount::Kind::Armed, "a time tomorrow was refused");
    FUZZ_CHECK(count.seconds == scheduler::kSecondsPerDay + *t - *n, "wrong count to a time tomorrow");
  } else if (*t > *n) {
    FUZZ_CHECK(count.kind == ClockCount::Kind::Armed && count.seconds == *t - *n, "wrong count to a time today");
  } else {
    FUZZ_CHECK(count.kind == ClockCount::Kind::TimePassed, "a time already past today was armed");
  }
}

void CheckDelay(std::string_view text) {
  const std::optional<int16_t> seconds = scheduler::CountDelay(text);
  bool wellFormed = !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos &&
                    text.find('.') == text.rfind('.') && text.find_first_of("0123456789") != std::string_view::npos;
  if (!wellFormed) {
    FUZZ_CHECK(!seconds, "a delay taken from a malformed number");
    return;
  }
  if (seconds) FUZZ_CHECK(*seconds >= 0 && *seconds <= 18000, "a delay outside 0 to 300 minutes");
  // Short texts are read exactly enough by strtod to be the reference.
  if (text.size() > 12) return;
  const double minutes = std::strtod(std::string(text).c_str(), nullptr);
  FUZZ_CHECK(seconds.has_value() == (minutes > 0 && minutes < 300), "a delay accepted or refused wrongly");
  if (seconds) FUZZ_CHECK(std::fabs(*seconds - minutes * 60) <= 0.5 + 1e-6, "a delay rounded wrongly");
}

// Blanks and one sign around digits, the value within 16 bits.
std::optional<long long> ReferenceInteger(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const std::size_t significant = std::min(text.find_first_not_of('0'), text.size());
  if (text.size() - significant > 6) return std::nullopt;
  long long value = 0;
  std::from_chars(text.data() + significant, text.data() + text.size(), value);
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return value;
}

void CheckStoredText(std::string_view text) {
  const std::optional<int16_t> number = config::ToInt16(text);
  const std::optional<long long> reference = ReferenceInteger(text);
  FUZZ_CHECK(number.has_value() == reference.has_value(), "a 16-bit number accepted or refused wrongly");
  if (number) FUZZ_CHECK(*number == *reference, "a 16-bit number read wrongly");

  const std::optional<bool> truth = config::ToTruth(text);
  if (number) FUZZ_CHECK(truth.has_value() && *truth == (*number != 0), "a number's truth value is wrong");

  auto inRange = [&](int low, int high, int fallback) {
    return number && *number >= low && *number <= high ? *number : fallback;
  };
  FUZZ_CHECK(scheduler::PickerHour(text) == inRange(0, 23, 12), "a stored hour read wrongly");
  FUZZ_CHECK(scheduler::PickerMinute(text) == inRange(0, 59, 0), "a stored minute read wrongly");
  FUZZ_CHECK(scheduler::PickerSecond(text) == inRange(0, 59, 0), "a stored second read wrongly");
  FUZZ_CHECK(config::CheckValue(text, 1) == inRange(0, 2, 1), "a stored check box value read wrongly");
  FUZZ_CHECK(config::OptionValue(text, true) == truth.value_or(true), "a stored option read wrongly");
  const int index = config::TransparencyIndex(text);
  FUZZ_CHECK(index >= 0 && index < config::kTransparencyChoices, "a transparency choice outside the list");
  FUZZ_CHECK(lock::TransparencyAmountFor(index) <= 178, "more transparency than the list offers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: {  // two time texts as they come
      const int day = input.ConsumeIntegral<int8_t>();
      const std::string target = input.ConsumeRandomLengthString(12);
      CheckClockCount(day, target, input.ConsumeRemainingBytesAsString());
      break;
    }
    case 1: {  // the picker's time and the clock's, as the task panel forms them
      const int day = input.ConsumeIntegralInRange<int>(0, 1);
      int fields[6];
      for (int& field : fields) field = input.ConsumeIntegralInRange<int>(0, 59);
      fields[0] %= 24;
      fields[3] %= 24;
      const std::string target = scheduler::TimeText(fields[0], fields[1], fields[2]);
      const std::string now = scheduler::TimeText(fields[3], fields[4], fields[5]);
      FUZZ_CHECK(ReferenceSeconds(target) == fields[0] * 3600 + fields[1] * 60 + fields[2], "a time text misformed");
      CheckClockCount(day, target, now);
      // The time of day a count ends at, as the tray tip shows it.
      const int64_t seconds = input.ConsumeIntegral<int32_t>();
      const std::string due = scheduler::TimeOfDayAfter(fields[3], fields[4], fields[5], seconds);
      const int64_t expected = ((fields[3] * 3600 + fields[4] * 60 + fields[5] + seconds) % 86400 + 86400) % 86400;
      FUZZ_CHECK(ReferenceSeconds(due) == expected, "the time a count ends at is wrong");
      break;
    }
    case 2:  // the minutes typed for a delay
      CheckDelay(input.ConsumeRemainingBytesAsString());
      break;
    case 3: {  // a key typed into the minutes box
      const unsigned code = input.ConsumeIntegral<uint32_t>();
      FUZZ_CHECK(scheduler::AcceptsTypedChar(code) == ((code >= '0' && code <= '9') || code == 8),
                 "the minutes box takes a key it should not, or drops one it should take");
      break;
    }
    default:  // a stored time input, option, check box or transparency as read from the file
      CheckStoredText(input.ConsumeRemainingBytesAsString());
      break;
  }
  return 0;
}
