// The INI engine behind "配置.ini" given damaged or hostile files: binary data, NUL bytes, no sections, megabytes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "config/gbk.h"
#include "config/profile.h"

namespace tovrek::config {
namespace {

using namespace std::string_literals;

TEST(ProfileHostileInput, BinaryDataNeitherCrashesNorHidesNewKeys) {
  std::mt19937 random(936);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::string file(1 + random() % 5000, '\0');
    for (char& c : file) c = static_cast<char>(random() & 0xFF);
    (void)FindProfileValue(file, "FormSet", "Prompt");
    const std::string after = SetProfileValue(file, "Tovrek Test Section", "Key", "value");
    // The section cannot be in random bytes, so the write appends it and keeps the rest.
    EXPECT_EQ(after.substr(0, file.size()), file);
    EXPECT_EQ(FindProfileValue(after, "tovrek test section", "key"), "value");
  }
}

TEST(ProfileHostileInput, NulBytesAreOrdinaryBytes) {
  const std::string file = "\0\0[A]\0\r\n[A]\r\n\0k\0=1\r\nk=\0x\r\nj=2\0\0\r\n"s;
  EXPECT_EQ(FindProfileValue(file, "A", "k"), "");  // the value stops at its NUL
  EXPECT_EQ(FindProfileValue(file, "A", "j"), "2");
  const std::string after = SetProfileValue(file, "A", "k", "9");
  EXPECT_EQ(after, "\0\0[A]\0\r\n[A]\r\n\0k\0=1\r\nk=9\r\nj=2\0\0\r\n"s);
}

TEST(ProfileHostileInput, FilesWithoutSectionsOrEqualsSigns) {
  const std::string noSection = "k=1\r\nj=2\r\n";
  EXPECT_EQ(FindProfileValue(noSection, "", "k"), std::nullopt);
  EXPECT_EQ(SetProfileValue(noSection, "A", "k", "3"), noSection + "[A]\r\nk=3\r\n");

  const std::string noEquals = "[A]\r\nplain text\r\nmore text";
  EXPECT_EQ(FindProfileValue(noEquals, "A", "plain text"), std::nullopt);
  EXPECT_EQ(SetProfileValue(noEquals, "A", "k", "3"), "[A]\r\nplain text\r\nmore text\r\nk=3\r\n");

  // Lone lead bytes right before a line break or the end of the file.
  const std::string brokenGbk = "[A]\r\nk=\x81\r\nj=\xFE";
  EXPECT_EQ(FindProfileValue(brokenGbk, "A", "k"), "\x81");
  EXPECT_EQ(FindProfileValue(brokenGbk, "A", "j"), "\xFE");
  EXPECT_EQ(SetProfileValue(brokenGbk, "A", "m", "1"), brokenGbk + "\r\nm=1\r\n");
  // A lead byte swallows the ']' after it, so this is no section line.
  EXPECT_EQ(FindProfileValue("[A\x81]\r\nk=1\r\n", "A\x81", "k"), std::nullopt);
}

TEST(ProfileHostileInput, SeveralMegabyteFiles) {
  // 400,000 key lines in one section, the wanted key last.
  std::string big = "[A]\r\n";
  for (int i = 0; i < 400000; ++i) big += "key" + std::to_string(i) + "=value\r\n";
  big += "last=found\r\n";
  ASSERT_GT(big.size(), 6u * 1024 * 1024);
  EXPECT_EQ(FindProfileValue(big, "A", "last"), "found");
  EXPECT_EQ(FindProfileValue(big, "A", "key399999"), "value");
  const std::string after = SetProfileValue(big, "A", "last", "changed");
  EXPECT_EQ(after.size(), big.size() + 2);
  EXPECT_EQ(FindProfileValue(after, "A", "last"), "changed");

  // One line of several megabytes without any line break, and a value of the same size.
  const std::string longLine(5 * 1024 * 1024, '[');
  EXPECT_EQ(FindProfileValue(longLine, "A", "k"), std::nullopt);
  const std::string longValue = "[A]\r\nk=" + std::string(5 * 1024 * 1024, 'v');
  EXPECT_EQ(FindProfileValue(longValue, "A", "k"), std::string(kMaxValueBytes, 'v'));
}

}  // namespace
}  // namespace tovrek::config
