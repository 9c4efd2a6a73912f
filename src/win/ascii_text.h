#pragma once
// Small rules on ASCII bytes inside UTF-8 or GBK text: digits, letter case, blanks at the ends, numbers with
// zeros in front. None of these bytes is ever part of a longer character in either encoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrek::win {

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// 'A'..'Z' as 'a'..'z'; every other byte as it is.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` is `lowerWord` (written in small letters) with any of its ASCII letters in capitals.
bool EqualsAsciiFolded(std::string_view text, std::string_view lowerWord);

// `text` without the bytes of `blanks` at either end.
std::string_view TrimAny(std::string_view text, std::string_view blanks);

// The value of the `width` decimal digits at `at` in `text`, or -1 when fewer are there or one is no digit.
int DigitsAt(std::string_view text, std::size_t at, std::size_t width);

// Appends `value` in decimal with zeros in front to at least `width` digits; a negative value has its minus
// sign before the zeros ("-05").
void AppendZeroPadded(std::string& out, int64_t value, int width);

}  // namespace tovrek::win
