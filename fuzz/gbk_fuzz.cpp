// The code page 936 helpers of the portable core on any bytes: a text splits into whole characters without
// reading past its end, and the prefix that a value is cut to is the longest one that keeps every character
// whole. (The conversion to and from UTF-16 is the system's; the Win32 tests check it over every code.)
//
// Input: two bytes of limit, then the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/gbk.h"
#include "fuzz_check.h"

using namespace tovrek::config;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::size_t limit = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % 600;
  // The text lives in a buffer of its own size, so that a read past its end is caught.
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  // Walking the text character by character ends exactly at its end.
  std::size_t characters = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = GbkCharLength(text, pos);
    FUZZ_CHECK(length == 1 || length == 2, "a character of neither one nor two bytes");
    if (length == 2) {
      FUZZ_CHECK(IsGbkLeadByte(static_cast<unsigned char>(text[pos])), "a pair without a lead byte");
      FUZZ_CHECK(IsGbkTrailByte(static_cast<unsigned char>(text[pos + 1])), "a pair without a trail byte");
    }
    pos += length;
    ++characters;
  }
  FUZZ_CHECK(pos == text.size(), "the characters run past the end of the text");
  FUZZ_CHECK(characters >= (text.size() + 1) / 2, "fewer characters than bytes allow");

  const std::string_view prefix = GbkPrefix(text, limit);
  FUZZ_CHECK(prefix.data() == text.data(), "the prefix does not start the text");
  FUZZ_CHECK(prefix.size() <= text.size(), "the prefix is longer than the text");
  if (text.size() <= limit) {
    FUZZ_CHECK(prefix.size() == text.size(), "a text within the limit was cut");
    return 0;
  }
  FUZZ_CHECK(prefix.size() <= limit, "the prefix is over the limit");
  // It ends on a character boundary of the whole text, and the next character would not fit.
  std::size_t boundary = 0;
  while (boundary < prefix.size()) boundary += GbkCharLength(text, boundary);
  FUZZ_CHECK(boundary == prefix.size(), "the prefix splits a double-byte character");
  FUZZ_CHECK(prefix.size() + GbkCharLength(text, prefix.size()) > limit, "the prefix is shorter than it could be");
  return 0;
}
