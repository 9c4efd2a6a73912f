#include "app/command_payload.h"

#include <algorithm>
#include <cstring>

#include "win/utf16.h"

namespace tovrek::app {
namespace {

// `text` (UTF-8) in UTF-16, or nullopt when it is malformed or carries a refused control character.
std::optional<std::u16string> TextUnits(std::string_view text) {
  std::optional<std::u16string> units = win::Utf8ToUtf16(text);
  if (!units || std::any_of(units->begin(), units->end(), IsRefusedControl)) return std::nullopt;
  return units;
}

// The reverse: UTF-16 units of a received text in UTF-8, under the same rules.
std::optional<std::string> TextFromUnits(std::u16string_view units) {
  if (std::any_of(units.begin(), units.end(), IsRefusedControl)) return std::nullopt;
  return win::Utf16ToUtf8(units);
}

bool FitsPayload(const std::u16string& payload) { return payload.size() * sizeof(char16_t) <= kMaxPayloadBytes; }

// The code units of a received payload that starts with `mark`, after the mark; nullopt for a payload of
// the wrong size or without the mark.
std::optional<std::u16string> UnitsAfterMark(std::span<const unsigned char> bytes, char16_t mark) {
  if (bytes.size() < sizeof(char16_t) || bytes.size() > kMaxPayloadBytes || bytes.size() % sizeof(char16_t) != 0) {
    return std::nullopt;
  }
  // Copied unit by unit: the sender's buffer need not be aligned for char16_t.
  std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(units.data(), bytes.data(), bytes.size());
  if (units[0] != mark) return std::nullopt;
  units.erase(0, 1);
  return units;
}

// The bytes WM_COPYDATA hands over; a null pointer carries none, whatever its count says.
std::span<const unsigned char> BytesAt(const void* data, std::size_t size) {
  if (!data) return {};
  return {static_cast<const unsigned char*>(data), size};
}

}  // namespace

std::optional<std::u16string> EncodeRequest(std::span<const std::string> arguments) {
  // The line's own rule first, as the running program applies it to what it receives.
  if (LineFault(arguments)) return std::nullopt;
  std::u16string payload(1, kRequestMark);
  for (const std::string& argument : arguments) {
    const std::optional<std::u16string> units = TextUnits(argument);
    if (!units) return std::nullopt;
    payload += *units;
    payload += u'\0';
    if (!FitsPayload(payload)) return std::nullopt;
  }
  return payload;
}

std::optional<std::vector<std::string>> DecodeRequest(std::span<const unsigned char> bytes) {
  const std::optional<std::u16string> units = UnitsAfterMark(bytes, kRequestMark);
  if (!units) return std::nullopt;
  if (!units->empty() && units->back() != u'\0') return std::nullopt;  // the last argument was cut short

  std::vector<std::string> arguments;
  std::u16string_view rest(*units);
  while (!rest.empty()) {
    if (arguments.size() == kMaxArguments) return std::nullopt;
    const size_t end = rest.find(u'\0');  // found: the last unit is one
    std::optional<std::string> argument = TextFromUnits(rest.substr(0, end));
    if (!argument) return std::nullopt;
    arguments.push_back(std::move(*argument));
    rest.remove_prefix(end + 1);
  }
  if (LineFault(arguments)) return std::nullopt;
  return arguments;
}

std::optional<std::vector<std::string>> DecodeRequest(const void* data, std::size_t size) {
  return DecodeRequest(BytesAt(data, size));
}

std::optional<std::u16string> EncodeAnswer(const Answer& answer) {
  const int code = static_cast<int>(answer.code);
  if (code < static_cast<int>(ExitCode::Done) || code > static_cast<int>(ExitCode::NoAnswer)) return std::nullopt;
  const std::optional<std::u16string> text = TextUnits(answer.text);
  if (!text) return std::nullopt;
  std::u16string payload{kAnswerMark, static_cast<char16_t>(code)};
  payload += *text;
  if (!FitsPayload(payload)) return std::nullopt;
  return payload;
}

std::optional<Answer> DecodeAnswer(std::span<const unsigned char> bytes) {
  const std::optional<std::u16string> units = UnitsAfterMark(bytes, kAnswerMark);
  if (!units || units->empty()) return std::nullopt;
  const char16_t code = (*units)[0];
  if (code > static_cast<char16_t>(ExitCode::NoAnswer)) return std::nullopt;
  std::optional<std::string> text = TextFromUnits(std::u16string_view(*units).substr(1));
  if (!text) return std::nullopt;
  return Answer{static_cast<ExitCode>(code), std::move(*text)};
}

std::optional<Answer> DecodeAnswer(const void* data, std::size_t size) { return DecodeAnswer(BytesAt(data, size)); }

}  // namespace tovrek::app
