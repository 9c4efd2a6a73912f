// Byte-level helpers for text in code page 936 (GBK).
//
// The configuration file and every ANSI text handed to the system are GBK bytes. A lead byte
// 0x81-0xFE followed by a trail byte (0x40-0x7E or 0x80-0xFE) forms one double-byte
// character; every other byte stands alone. A lead byte that is not followed by a trail byte
// (broken text, or the last byte of the text) counts as a single byte, so any input, however
// damaged, splits into characters without reading past its end.
#pragma once

#include <cstddef>
#include <string_view>

namespace tovrek::config {

constexpr bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

constexpr bool IsGbkTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// Length in bytes (1 or 2) of the character that starts at `pos`; `pos` must be inside `text`.
constexpr std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
  if (IsGbkLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
      IsGbkTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
    return 2;
  }
  return 1;
}

// The longest prefix of `text` of at most `maxBytes` bytes that does not split a double-byte
// character.
std::string_view GbkPrefix(std::string_view text, std::size_t maxBytes);

}  // namespace tovrek::config
