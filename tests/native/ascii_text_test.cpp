// The ASCII rules shared by the parsers and the texts.
#include "win/ascii_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tovrek::win {
namespace {

// The counter is an int, since a char counter could not pass 127 to end the loop. Bytes below
// zero, the parts of UTF-8 characters where char is signed, must be no digits and come back from
// AsciiLower unchanged.
TEST(AsciiText, DigitsAndLetterCase) {
  for (int c = -128; c < 128; ++c) {
    SCOPED_TRACE(c);
    const char ch = static_cast<char>(c);
    EXPECT_EQ(c >= '0' && c <= '9', IsAsciiDigit(ch));
    EXPECT_EQ(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : ch, AsciiLower(ch));
  }
}

TEST(AsciiText, FoldedComparison) {
  struct Row {
    const char* text;
    const char* word;
    bool equal;
  };
  // Length counts, so "true " and "tru" both differ from "true". The two UTF-8 letters differ by
  // 32 in their last byte (0x84 and 0xA4), just as 'A' and 'a' do, so folding by that bit without
  // a range check would wrongly make them equal.
  const Row rows[] = {
      {"TRUE", "true", true},   {"tRuE", "true", true}, {"true", "true", true},          {"true ", "true", false},
      {"tru", "true", false},   {"", "", true},         {"\xC3\x84", "\xC3\xA4", false},  // no folding outside ASCII
      {"FALSE", "true", false}, {"/AT", "/at", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.equal, EqualsAsciiFolded(row.text, row.word));
  }
}

TEST(AsciiText, TrimAnyTakesTheGivenBytesOffBothEnds) {
  struct Row {
    std::string_view text;
    std::string_view blanks;
    std::string_view expected;
  };
  // The second string is a set of bytes, not a sequence, and blanks inside the text stay. An empty
  // set takes nothing off. The literal with \x1a is split in two because a following 'a' would be
  // read as one more hex digit of the escape.
  const Row rows[] = {
      {" \tab c\t ", " \t", "ab c"},
      {"   ", " ", ""},
      {"", " ", ""},
      {"abc", "", "abc"},
      {"\r\nx\r\n", " \t", "\r\nx\r\n"},
      {"\r\nx\r\n", "\r\n", "x"},
      {"\x1a"
       "a\x1a",
       "\x1a", "a"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    EXPECT_EQ(row.expected, TrimAny(row.text, row.blanks));
  }
}

TEST(AsciiText, DigitsAtReadsExactlyTheWidthOrRefuses) {
  struct Row {
    std::string_view text;
    std::size_t at, width;
    int expected;
  };
  // A refusal is -1, which no run of digits can give. "12:34" at 4 has one character left for a
  // width of 2, at 1 it meets the colon, and "1" at 5 starts past the end. A width of 0 reads
  // nothing and gives 0.
  const Row rows[] = {
      {"12:34", 0, 2, 12}, {"12:34", 3, 2, 34}, {"12:34", 4, 2, -1}, {"12:34", 1, 2, -1}, {"2026", 0, 4, 2026},
      {"07", 0, 2, 7},     {"", 0, 0, 0},       {"1", 5, 1, -1},     {"1a", 0, 2, -1},    {"x9", 1, 1, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(row.at));
    EXPECT_EQ(row.expected, DigitsAt(row.text, row.at, row.width));
  }
}

TEST(AsciiText, ZeroPadding) {
  struct Row {
    int64_t value;
    int width;
    const char* expected;
  };
  // The width is a minimum for the digits and leaves out the sign: 123 in width 2 stays "123", -5
  // becomes "-05". The smallest int64_t has no positive counterpart, so its digits cannot come
  // from simply negating it.
  const Row rows[] = {
      {5, 2, "05"},   {12, 2, "12"},     {123, 2, "123"},
      {0, 4, "0000"}, {2026, 4, "2026"}, {-5, 2, "-05"},
      {7, 0, "7"},    {0, 1, "0"},       {std::numeric_limits<int64_t>::min(), 2, "-9223372036854775808"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    // The text starts with "x" to show that the function adds to what is there instead of
    // replacing it.
    std::string out = "x";
    AppendZeroPadded(out, row.value, row.width);
    EXPECT_EQ(std::string("x") + row.expected, out);
  }
}

}  // namespace
}  // namespace tovrek::win
