#include "config/conversions.h"

#include "win/ascii_text.h"

namespace tovrek::config {
namespace {

using win::IsAsciiDigit;

std::string_view TrimBlanks(std::string_view text) { return win::TrimAny(text, " \t"); }

std::string_view SkipSign(std::string_view text, bool& negative) {
  negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<std::int16_t> ToInt16(std::string_view text) {
  bool negative = false;
  const std::string_view digits = SkipSign(TrimBlanks(text), negative);
  if (digits.empty()) return std::nullopt;
  long value = 0;
  for (char c : digits) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 32768) return std::nullopt;  // stops long texts before they could overflow
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::optional<bool> ToTruth(std::string_view text) {
  text = TrimBlanks(text);
  if (win::EqualsAsciiFolded(text, "true")) return true;
  if (win::EqualsAsciiFolded(text, "false")) return false;

  bool negative = false;
  const std::string_view number = SkipSign(text, negative);
  bool anyDigit = false;
  bool nonZero = false;
  bool seenPoint = false;
  for (char c : number) {
    if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (IsAsciiDigit(c)) {
      anyDigit = true;
      nonZero = nonZero || c != '0';
    } else {
      return std::nullopt;
    }
  }
  if (!anyDigit) return std::nullopt;
  return nonZero;
}

int ToIntInRange(std::string_view text, int low, int high, int fallback) {
  const auto value = ToInt16(text);
  return (value && *value >= low && *value <= high) ? *value : fallback;
}

bool OptionValue(std::string_view text, bool fallback) { return ToTruth(text).value_or(fallback); }

std::int16_t CheckValue(std::string_view text, std::int16_t fallback) {
  return static_cast<std::int16_t>(ToIntInRange(text, 0, 2, fallback));
}

}  // namespace tovrek::config
