// The settings file's code page 936 both ways, through the system's conversion the program uses: every code
// that converts comes back byte for byte, every character that converts comes back as itself, the portable
// helpers split text into the same characters as the system, and damaged text converts without harm.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "config/gbk.h"
#include "win/text.h"

namespace tovrek {
namespace {

constexpr unsigned kCodePage = win::kChineseCodePage;

// Whether the system takes `bytes` as code page 936 text without a replacement character.
bool ConvertsStrictly(const std::string& bytes) {
  return ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                               0) > 0;
}

// Every double-byte code: lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE.
std::vector<std::string> DoubleByteCodes() {
  std::vector<std::string> codes;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail)
      if (trail != 0x7F) codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  return codes;
}

TEST(CodePage936, EveryCodeThatConvertsComesBackByteForByte) {
  int converted = 0;
  for (const std::string& code : DoubleByteCodes()) {
    if (!ConvertsStrictly(code)) continue;
    ++converted;
    const std::wstring text = win::FromCodePage(code, kCodePage);
    ASSERT_EQ(text.size(), 1u) << std::hex << (code[0] & 0xFF) << " " << (code[1] & 0xFF);
    ASSERT_EQ(win::ToCodePage(text, kCodePage), code) << std::hex << (code[0] & 0xFF) << " " << (code[1] & 0xFF);
    // The portable helpers see the same one character.
    ASSERT_EQ(config::GbkCharLength(code, 0), 2u);
  }
  EXPECT_GE(converted, 21886) << "GBK defines 21886 characters";
  for (int byte = 0; byte < 0x80; ++byte) {
    const std::string code(1, static_cast<char>(byte));
    ASSERT_EQ(win::ToCodePage(win::FromCodePage(code, kCodePage), kCodePage), code) << byte;
    ASSERT_EQ(config::GbkCharLength(code, 0), 1u);
  }
}

TEST(CodePage936, EveryCharacterThatConvertsComesBackAsItself) {
  int converted = 0;
  for (unsigned value = 1; value <= 0xFFFF; ++value) {
    if (value >= 0xD800 && value <= 0xDFFF) continue;  // halves of surrogate pairs
    const std::wstring text(1, static_cast<wchar_t>(value));
    BOOL usedDefault = FALSE;
    char bytes[8];
    const int size = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), 1, bytes, sizeof bytes,
                                           nullptr, &usedDefault);
    if (size <= 0 || usedDefault) continue;
    ++converted;
    const std::string encoded = win::ToCodePage(text, kCodePage);
    ASSERT_EQ(encoded, std::string(bytes, static_cast<size_t>(size))) << std::hex << value;
    ASSERT_EQ(win::FromCodePage(encoded, kCodePage), text) << std::hex << value;
  }
  EXPECT_GE(converted, 21886);
}

// Texts made of random codes, whole and damaged (a lead byte alone, cut in the middle): the whole ones come
// back unchanged, the damaged ones convert to something without harm, and where the system reads a
// character the portable helpers read one too.
TEST(CodePage936, RandomTextsConvertBothWays) {
  std::vector<std::string> codes;
  for (const std::string& code : DoubleByteCodes())
    if (ConvertsStrictly(code)) codes.push_back(code);
  for (char c = 0x20; c < 0x7F; ++c) codes.push_back(std::string(1, c));
  std::mt19937 random(936);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 64);
    for (int i = 0; i < length; ++i) text += codes[random() % codes.size()];
    SCOPED_TRACE(round);
    const std::wstring wide = win::FromCodePage(text, kCodePage);
    ASSERT_EQ(win::ToCodePage(wide, kCodePage), text);
    size_t characters = 0;
    for (size_t pos = 0; pos < text.size(); pos += config::GbkCharLength(text, pos)) ++characters;
    ASSERT_EQ(characters, wide.size());

    std::string damaged = text.substr(0, random() % (text.size() + 1));
    damaged.insert(random() % (damaged.size() + 1), 1, static_cast<char>(0x81 + random() % 0x7E));
    const std::wstring read = win::FromCodePage(damaged, kCodePage);
    EXPECT_LE(read.size(), damaged.size());
    EXPECT_FALSE(win::ToCodePage(read, kCodePage).empty());
  }
}

}  // namespace
}  // namespace tovrek
