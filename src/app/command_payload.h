#pragma once
// What a second start of the program hands to the one already running (WM_COPYDATA), and the answer that
// comes back. Both are UTF-16 code units in the machine's own byte order (little-endian on Windows), sent
// as bytes. The receiver trusts nothing: a payload that is not exactly as below is refused as a whole, and
// decoding never reads outside the bytes it is given.
//
// Request: kRequestMark, then each argument followed by U+0000.
//   {kRequestMark}                              no arguments
//   {kRequestMark, '/', 'i', 'n', 0, '5', 0}    "/in" "5"
//   {kRequestMark, 0}                           one empty argument
// Answer: kAnswerMark, the exit code as one unit (0 to 3), then the text line, with no terminator.
//
// Refused on both sides: more than kMaxPayloadBytes, text that is not well-formed UTF-8 or UTF-16 (an unpaired
// surrogate, say), and control characters other than tab, line feed and carriage return (U+0000 only ever
// ends a request's argument). A request is refused on both sides by the command line's own rule (LineFault in
// command_line.h: the number of arguments, control characters, the line's length), which the starting process
// has applied before; a received one also with a last argument not ended by U+0000 (cut short). A received
// payload with an odd byte count, or without its mark, is refused too.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tovrek::app {

// First code units of the two payloads: private-use characters, so that no text begins with them by chance.
// A change of either format takes a new mark.
inline constexpr char16_t kRequestMark = 0xF7C1;
inline constexpr char16_t kAnswerMark = 0xF7A1;

inline constexpr std::size_t kMaxPayloadBytes = 32 * 1024;
// Every line the command line's rule lets through fits: the mark and kMaxLineUnits units.
static_assert((1 + kMaxLineUnits) * sizeof(char16_t) == kMaxPayloadBytes);

// The arguments (UTF-8) as a request, or nullopt when they cannot make one.
std::optional<std::u16string> EncodeRequest(std::span<const std::string> arguments);

// The arguments (UTF-8) of a received request, or nullopt when it is malformed.
std::optional<std::vector<std::string>> DecodeRequest(std::span<const unsigned char> bytes);
// The same for the pointer and byte count WM_COPYDATA carries (a null pointer carries nothing: refused).
std::optional<std::vector<std::string>> DecodeRequest(const void* data, std::size_t size);

// The running program's answer to a request.
struct Answer {
  ExitCode code = ExitCode::Done;
  std::string text;  // UTF-8: the /status line, or what was refused and why; may be empty
  friend bool operator==(const Answer&, const Answer&) = default;
};

// The answer as a payload, or nullopt for a code outside 0 to 3 or a text that cannot go into one.
std::optional<std::u16string> EncodeAnswer(const Answer& answer);

// A received answer, or nullopt when it is malformed.
std::optional<Answer> DecodeAnswer(std::span<const unsigned char> bytes);
std::optional<Answer> DecodeAnswer(const void* data, std::size_t size);

}  // namespace tovrek::app
