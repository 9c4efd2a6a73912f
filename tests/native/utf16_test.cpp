#include "win/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrek::win {
namespace {

TEST(Utf16, ConvertsEveryLengthOfSequenceBothWays) {
  struct Row {
    std::string utf8;
    std::u16string utf16;
  };
  const Row rows[] = {
      {"", u""},
      {"abc /at 23:00", u"abc /at 23:00"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\x7F", u"\x7F"},
      {"\xC2\x80", u"\x0080"},
      {"\xC3\xA9", u"\x00E9"},
      {"\xDF\xBF", u"\x07FF"},
      {"\xE0\xA0\x80", u"\x0800"},
      {"关闭计算机", u"关闭计算机"},
      {"\xED\x9F\xBF", u"\xD7FF"},  // just below the surrogates
      {"\xEE\x80\x80", u"\xE000"},  // just above them
      {"\xEF\xBF\xBF", u"\xFFFF"},
      {"\xF0\x90\x80\x80", u"\xD800\xDC00"},  // U+10000
      {"该休息了\xF0\x9F\x8D\xB5", u"该休息了\xD83C\xDF75"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.utf8);
    EXPECT_EQ(Utf8ToUtf16(row.utf8), row.utf16);
    EXPECT_EQ(Utf16ToUtf8(row.utf16), row.utf8);
  }
}

TEST(Utf16, RefusesMalformedUtf8) {
  const char* texts[] = {
      "\x80",              // a continuation byte with no lead
      "a\xBF",             //
      "\xC3",              // cut short
      "\xE4\xB8",          //
      "ok\xF0\x9F\x8D",    //
      "\xE4\x41\xAD",      // a lead byte followed by no continuation
      "\xC3\xA9\xA9",      // one continuation too many
      "\xC0\x80",          // overlong forms
      "\xC1\xBF",          //
      "\xE0\x80\x80",      //
      "\xE0\x9F\xBF",      //
      "\xF0\x8F\xBF\xBF",  //
      "\xED\xA0\x80",      // surrogates
      "\xED\xBF\xBF",      //
      "\xF0\x9F\x8D\xB5\xED\xB0\x80",
      "\xF4\x90\x80\x80",      // beyond U+10FFFF
      "\xF5\x80\x80\x80",      //
      "\xF8\x88\x80\x80\x80",  // five-byte form
      "\xFE",                  //
      "\xFF",                  //
  };
  for (const char* text : texts) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_EQ(Utf8ToUtf16(text), std::nullopt);
  }
}

TEST(Utf16, RefusesUnpairedSurrogates) {
  const std::u16string texts[] = {
      u"\xD800",
      u"\xDC00",
      u"a\xDBFF",
      u"\xDFFFz",
      u"\xD800"
      u"a",
      u"\xDC00\xD800",
      u"\xD800\xD800\xDC00",
      u"\xD83C\xDF75\xDF75",
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(Utf16ToUtf8(text), std::nullopt);
  }
}

}  // namespace
}  // namespace tovrek::win
