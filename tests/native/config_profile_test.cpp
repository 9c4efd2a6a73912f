// The INI engine behind "配置.ini": lookups, writes and damaged input.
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

// Two GBK characters, 中 and 文, and one whose second byte is the ASCII ']' and one whose
// second byte is the ASCII 'A'.
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";
const std::string kTrailBracket = "\x81\x5D";
const std::string kTrailUpperA = "\x81\x41";
const std::string kTrailLowerA = "\x81\x61";

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

struct FindCase {
  const char* what;
  std::string file;
  std::string section;
  std::string key;
  std::optional<std::string> expected;
};

TEST(ProfileFind, LooksUpValuesAsTheSystemReaderDoes) {
  const std::vector<FindCase> cases = {
      {"plain", "[ShtuTime]\r\nDtHh=7\r\n", "ShtuTime", "DtHh", "7"},
      {"section in other case", "[shtutime]\r\nDtHh=7\r\n", "ShtuTime", "DtHh", "7"},
      {"key in other case", "[ShtuTime]\r\ndthh=7\r\n", "SHTUTIME", "DTHH", "7"},
      {"empty value is not missing", "[ShtuTime]\r\nTxtMm=\r\n", "ShtuTime", "TxtMm", ""},
      {"missing key", "[ShtuTime]\r\nDtHh=7\r\n", "ShtuTime", "DtMm", std::nullopt},
      {"missing section", "[ShtuTime]\r\nDtHh=7\r\n", "FormSet", "DtHh", std::nullopt},
      {"key in another section", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", std::nullopt},
      {"second section", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "B", "k", "2"},
      {"empty file", "", "A", "k", std::nullopt},
      {"lines before any section are no keys", "k=0\r\n[A]\r\nj=1\r\n", "A", "k", std::nullopt},
      {"split at the first equals sign", "[A]\r\nk=a=b==c\r\n", "A", "k", "a=b==c"},
      {"blanks around key and value", "[A]\r\n \t k \t= \t v w \t\r\n", "A", "k", "v w"},
      {"blanks around the section line", "  [A]  \r\nk=1\r\n", "A", "k", "1"},
      {"blank inside brackets belongs to the name", "[ A ]\r\nk=1\r\n", "A", "k", std::nullopt},
      {"LF line ends", "[A]\nj=0\nk=1\n", "A", "k", "1"},
      {"lone CR line ends", "[A]\rj=0\rk=1\r", "A", "k", "1"},
      {"mixed line ends", "[A]\r\nj=0\nk=1\rm=2", "A", "m", "2"},
      {"last line without a line break", "[A]\r\nk=1", "A", "k", "1"},
      {"double quotes are removed", "[A]\r\nk=\"a b\"\r\n", "A", "k", "a b"},
      {"single quotes are removed", "[A]\r\nk='a b'\r\n", "A", "k", "a b"},
      {"a pair of quotes gives empty text", "[A]\r\nk=\"\"\r\n", "A", "k", ""},
      {"unmatched quotes stay", "[A]\r\nk=\"a b'\r\n", "A", "k", "\"a b'"},
      {"a lone quote stays", "[A]\r\nk=\"\r\n", "A", "k", "\""},
      {"inner quotes stay", "[A]\r\nk=a\"b\"\r\n", "A", "k", "a\"b\""},
      {"first of two equal keys", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
      {"only the first of two equal sections", "[A]\r\nj=1\r\n[a]\r\nk=2\r\n", "A", "k", std::nullopt},
      {"a line without '=' is no key", "[A]\r\nk\r\n", "A", "k", std::nullopt},
      {"a line without '=' does not hide a later key", "[A]\r\nk\r\nk=1\r\n", "A", "k", "1"},
      {"'[' without ']' is no section", "[A]\r\n[B\r\nk=1\r\n", "A", "k", "1"},
      {"the last ']' closes the name", "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
      {"text after ']' is ignored", "[A] note\r\nk=1\r\n", "A", "k", "1"},
      {"an empty section name", "[]\r\nk=1\r\n", "", "k", "1"},
      {"a key with an empty name", "[A]\r\n=1\r\n", "A", "", "1"},
      {"comment lines are ordinary lines", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "2"},
      {"a value stops at NUL", "[A]\r\nk=ab\0cd\r\n"s, "A", "k", "ab"},
      {"GBK section, key and value", "[" + kZhong + "]\r\n" + kWen + "=" + kZhong + kWen + "\r\n", kZhong, kWen,
       kZhong + kWen},
      {"trail byte 'A' is not folded", "[A]\r\n" + kTrailLowerA + "=1\r\n", "A", kTrailUpperA, std::nullopt},
      {"trail byte 'A' matches itself", "[A]\r\n" + kTrailUpperA + "=1\r\n", "A", kTrailUpperA, "1"},
      {"']' as a trail byte does not close a section", "[A]\r\n[" + kTrailBracket + "\r\nk=1\r\n", "A", "k", "1"},
      {"']' as a trail byte inside a section name", "[" + kTrailBracket + "]\r\nk=1\r\n", kTrailBracket, "k", "1"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const FindCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "row " << i << ": " << c.what);
    EXPECT_EQ(FindProfileValue(c.file, c.section, c.key), c.expected);
  }
}

TEST(ProfileFind, CutsLongValuesToWholeCharactersWithin255Bytes) {
  struct CutCase {
    const char* what;
    std::string value;
    std::string expected;
  };
  const std::string ascii300 = Repeat("x", 300);
  const std::vector<CutCase> cases = {
      {"short value", "abc", "abc"},
      {"exactly 255 bytes", Repeat("y", 255), Repeat("y", 255)},
      {"256 bytes", Repeat("y", 256), Repeat("y", 255)},
      {"300 bytes", ascii300, ascii300.substr(0, 255)},
      {"127 Chinese characters fit", Repeat(kZhong, 127), Repeat(kZhong, 127)},
      {"the 128th Chinese character is dropped whole", Repeat(kZhong, 128), Repeat(kZhong, 127)},
      {"one byte then Chinese fills 255", std::string("a").append(Repeat(kWen, 200)),
       std::string("a").append(Repeat(kWen, 127))},
      {"trail bytes that look like letters", Repeat(kTrailUpperA, 130), Repeat(kTrailUpperA, 127)},
      {"broken lead byte counts alone", Repeat("y", 254) + "\x81" + "0", Repeat("y", 254) + "\x81"},
      {"a lead byte takes a letter as its trail", Repeat("y", 254) + "\x81" + "z", Repeat("y", 254)},
      {"quotes are removed before the cut", std::string("\"").append(Repeat("q", 255)).append("\""), Repeat("q", 255)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const CutCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "row " << i << ": " << c.what);
    const auto found = FindProfileValue("[FormSet]\r\nPrompt=" + c.value + "\r\n", "FormSet", "Prompt");
    ASSERT_TRUE(found.has_value());
    EXPECT_LE(found->size(), kMaxValueBytes);
    EXPECT_EQ(*found, c.expected);
  }
}

TEST(GbkPrefix, NeverSplitsADoubleByteCharacter) {
  EXPECT_EQ(GbkPrefix(kZhong + kWen, 3), kZhong);
  EXPECT_EQ(GbkPrefix(kZhong + kWen, 4), kZhong + kWen);
  EXPECT_EQ(GbkPrefix(kZhong + kWen, 1), "");
  EXPECT_EQ(GbkPrefix("a" + kZhong, 2), "a");
  EXPECT_EQ(GbkPrefix("ab", 0), "");
  // A lead byte followed by a byte that cannot be a trail byte stands alone.
  EXPECT_EQ(GbkPrefix("\x81\x30\x31", 2), "\x81\x30");
}

struct SetCase {
  const char* what;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(ProfileSet, WritesAsTheSystemWriterDoes) {
  const std::vector<SetCase> cases = {
      {"new file", "", "ShtuTime", "DtHh", "7", "[ShtuTime]\r\nDtHh=7\r\n"},
      {"new key goes to the end of its section", "[A]\r\nj=1\r\n", "A", "k", "2", "[A]\r\nj=1\r\nk=2\r\n"},
      {"new key before the blank lines ahead of the next section", "[A]\r\nj=1\r\n\r\n  \r\n[B]\r\nm=3\r\n", "A", "k",
       "2", "[A]\r\nj=1\r\nk=2\r\n\r\n  \r\n[B]\r\nm=3\r\n"},
      {"new key in an empty section", "[A]\r\n[B]\r\n", "A", "k", "2", "[A]\r\nk=2\r\n[B]\r\n"},
      {"new key after a section line without a line break", "[A]", "A", "k", "2", "[A]\r\nk=2\r\n"},
      {"new key after a last line without a line break", "[A]\r\nj=1", "A", "k", "2", "[A]\r\nj=1\r\nk=2\r\n"},
      {"new key keeps LF line ends of the others", "[A]\nj=1\n[B]\n", "A", "k", "2", "[A]\nj=1\nk=2\r\n[B]\n"},
      {"new key after a line without '='", "[A]\r\nj=1\r\n; note\r\n", "A", "k", "2",
       "[A]\r\nj=1\r\n; note\r\nk=2\r\n"},
      {"new section at the end", "[A]\r\nj=1\r\n", "B", "k", "2", "[A]\r\nj=1\r\n[B]\r\nk=2\r\n"},
      {"new section after a file without a final line break", "[A]\r\nj=1", "B", "k", "2",
       "[A]\r\nj=1\r\n[B]\r\nk=2\r\n"},
      {"new section after a final lone CR", "[A]\rj=1\r", "B", "k", "2", "[A]\rj=1\r[B]\r\nk=2\r\n"},
      {"new section when the key exists only before any section", "k=1\r\n", "A", "k", "2", "k=1\r\n[A]\r\nk=2\r\n"},
      {"replace in place", "[A]\r\nj=1\r\nk=2\r\nm=3\r\n", "A", "k", "9", "[A]\r\nj=1\r\nk=9\r\nm=3\r\n"},
      {"replace a key written in other case", "[a]\r\nK = 2 \r\n", "A", "k", "9", "[a]\r\nk=9\r\n"},
      {"replace the last line without a line break", "[A]\r\nk=2", "A", "k", "9", "[A]\r\nk=9\r\n"},
      {"replace keeps the LF ends of other lines", "[A]\nj=1\nk=2\nm=3\n", "A", "k", "9", "[A]\nj=1\nk=9\r\nm=3\n"},
      {"replace only the first of two equal keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "9", "[A]\r\nk=9\r\nk=2\r\n"},
      {"replace in the first of two equal sections", "[A]\r\nj=1\r\n[A]\r\nk=2\r\n", "A", "k", "9",
       "[A]\r\nj=1\r\nk=9\r\n[A]\r\nk=2\r\n"},
      {"empty value", "[A]\r\nk=2\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
      {"value with line breaks is written raw", "", "FormSet", "Prompt", "line1\r\nline2",
       "[FormSet]\r\nPrompt=line1\r\nline2\r\n"},
      {"GBK names and value", "[" + kZhong + "]\r\n", kZhong, kWen, kZhong,
       "[" + kZhong + "]\r\n" + kWen + "=" + kZhong + "\r\n"},
      {"trail byte 'A' is not folded when matching", "[A]\r\n" + kTrailLowerA + "=1\r\n", "A", kTrailUpperA, "2",
       "[A]\r\n" + kTrailLowerA + "=1\r\n" + kTrailUpperA + "=2\r\n"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SetCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "row " << i << ": " << c.what);
    EXPECT_EQ(SetProfileValue(c.before, c.section, c.key, c.value), c.after);
  }
}

TEST(ProfileSet, BothWindowsWritingGiveTheKnownFileLayout) {
  const std::string picture = "C:\\" + kZhong + ".jpg";
  std::string file;
  // Settings window close, then main window close.
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"BackPic", picture},
                                                                                   {"FrmTransparency", "3"},
                                                                                   {"CK_1", "1"},
                                                                                   {"CK_2", "0"},
                                                                                   {"CK_6", "1"},
                                                                                   {"Prompt", kZhong + kWen}}) {
    file = SetProfileValue(file, "FormSet", key, value);
  }
  const std::vector<std::pair<std::string, std::string>> mainClose = {
      {"DtHh", "7"}, {"DtMm", "5"}, {"DtSs", "0"}, {"TxtMm", "30"}};
  for (const auto& [key, value] : mainClose) file = SetProfileValue(file, "ShtuTime", key, value);
  file = SetProfileValue(file, "TimeStyle", "Opt1", "True");
  file = SetProfileValue(file, "TimeStyle", "Opt2", "False");

  const std::string expected = "[FormSet]\r\nBackPic=" + picture +
                               "\r\nFrmTransparency=3\r\nCK_1=1\r\nCK_2=0\r\nCK_6=1\r\nPrompt=" + kZhong + kWen +
                               "\r\n[ShtuTime]\r\nDtHh=7\r\nDtMm=5\r\nDtSs=0\r\nTxtMm=30\r\n"
                               "[TimeStyle]\r\nOpt1=True\r\nOpt2=False\r\n";
  EXPECT_EQ(file, expected);

  // A second main window close rewrites the same lines in place; nothing moves.
  file = SetProfileValue(file, "ShtuTime", "DtHh", "23");
  file = SetProfileValue(file, "ShtuTime", "TxtMm", "");
  file = SetProfileValue(file, "TimeStyle", "Opt1", "False");
  file = SetProfileValue(file, "TimeStyle", "Opt2", "True");
  const std::string expectedAgain = "[FormSet]\r\nBackPic=" + picture +
                                    "\r\nFrmTransparency=3\r\nCK_1=1\r\nCK_2=0\r\nCK_6=1\r\nPrompt=" + kZhong + kWen +
                                    "\r\n[ShtuTime]\r\nDtHh=23\r\nDtMm=5\r\nDtSs=0\r\nTxtMm=\r\n"
                                    "[TimeStyle]\r\nOpt1=False\r\nOpt2=True\r\n";
  EXPECT_EQ(file, expectedAgain);
  EXPECT_EQ(FindProfileValue(file, "shtutime", "txtmm"), "");
  EXPECT_EQ(FindProfileValue(file, "FormSet", "BackPic"), picture);
}

TEST(ProfileSet, MessageWithLineBreaksReadsBackAsItsFirstLine) {
  std::string file = SetProfileValue("", "FormSet", "Prompt", "first\r\nsecond=2\r\nthird");
  file = SetProfileValue(file, "FormSet", "CK_6", "1");
  EXPECT_EQ(FindProfileValue(file, "FormSet", "Prompt"), "first");
  EXPECT_EQ(FindProfileValue(file, "FormSet", "CK_6"), "1");
  // The continuation lines are read as whatever they look like.
  EXPECT_EQ(FindProfileValue(file, "FormSet", "second"), "2");

  // Writing the message again replaces only its first line, and the other keys keep working.
  file = SetProfileValue(file, "FormSet", "Prompt", "again");
  EXPECT_EQ(FindProfileValue(file, "FormSet", "Prompt"), "again");
  EXPECT_EQ(FindProfileValue(file, "FormSet", "CK_6"), "1");
  EXPECT_EQ(file, "[FormSet]\r\nPrompt=again\r\nsecond=2\r\nthird\r\nCK_6=1\r\n");
}

// Names as the engine compares them, for the names used below: ASCII ones ignore case, the
// GBK ones are compared exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (static_cast<unsigned char>(a[i]) >= 0x80) return a == b;
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Files made of lines from a pool that includes damaged ones. After any write, the key written
// reads back and every other key reads exactly as before.
TEST(ProfileSet, WriteChangesOnlyTheKeyWritten) {
  const std::vector<std::string> sections = {"A", "a", "b", kZhong, kTrailBracket};
  const std::vector<std::string> keys = {"k", "K", "k2", kWen, kTrailUpperA, kTrailLowerA};
  struct Value {
    std::string written;
    std::string read;
  };
  const std::vector<Value> values = {
      {"", ""},
      {"1", "1"},
      {"x y", "x y"},
      {kZhong + kWen, kZhong + kWen},
      {"'q'", "q"},
      {Repeat("v", 300), Repeat("v", 255)},
      {Repeat(kZhong, 128), Repeat(kZhong, 127)},
  };
  const std::vector<std::string> innerBreaks = {"\r\n", "\n", "\r"};
  const std::vector<std::string> finalBreaks = {"\r\n", "\n", "\r", ""};
  std::mt19937 random(20101);
  auto pick = [&random](const auto& list) { return list[random() % list.size()]; };

  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::string file;
    const int lineCount = static_cast<int>(random() % 12);
    for (int line = 0; line < lineCount; ++line) {
      switch (random() % 7) {
        case 0:
          file.append("[").append(pick(sections)).append("]");
          break;
        case 1:
          file.append("[").append(pick(sections));
          break;
        case 2:
          file.append("  ");
          break;
        case 3:
          file.append("; comment ").append(pick(keys));
          break;
        default:
          file.append(pick(keys)).append(" = ").append(pick(values).written);
          break;
      }
      file += (line + 1 == lineCount) ? pick(finalBreaks) : pick(innerBreaks);
    }
    const std::string section = pick(sections);
    const std::string key = pick(keys);
    const Value value = pick(values);
    const std::string after = SetProfileValue(file, section, key, value.written);

    EXPECT_EQ(FindProfileValue(after, section, key), value.read);
    for (const std::string& otherSection : sections) {
      for (const std::string& otherKey : keys) {
        if (SameName(otherSection, section) && SameName(otherKey, key)) continue;
        SCOPED_TRACE(testing::Message() << "other key " << otherSection << "/" << otherKey);
        EXPECT_EQ(FindProfileValue(after, otherSection, otherKey), FindProfileValue(file, otherSection, otherKey));
      }
    }
  }
}

TEST(ProfileRemove, TakesTheFirstSectionOfTheNameAndKeepsEveryOtherByte) {
  struct Row {
    const char* what;
    std::string file;
    std::string expected;
  };
  const Row rows[] = {
      {"a middle section", "[A]\r\na=1\r\n[Task]\r\nAction=0\r\n\r\n[B]\nb=2\n", "[A]\r\na=1\r\n[B]\nb=2\n"},
      {"the last section, no final break", "[A]\r\na=1\r\n[task]\r\nDue=x", "[A]\r\na=1\r\n"},
      {"the only section", "[Task]\r\nAction=0\r\n", ""},
      {"only the first of two", "[Task]\r\nx=1\r\n[A]\r\n[Task]\r\ny=2\r\n", "[A]\r\n[Task]\r\ny=2\r\n"},
      {"none", "[A]\r\nTask=1\r\n", "[A]\r\nTask=1\r\n"},
      {"a name inside a Chinese character is no match", "[" + kTrailBracket + "Task]\r\n",
       "[" + kTrailBracket + "Task]\r\n"},
      {"blanks around the section line", "  [Task]  \r\nk=v\r\n[A]\r\n", "[A]\r\n"},
      {"an empty file", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(RemoveProfileSection(row.file, "Task"), row.expected);
    EXPECT_EQ(FindProfileValue(RemoveProfileSection(row.file, "Task"), "Task", "Action"),
              FindProfileValue(row.expected, "Task", "Action"));
  }
}

}  // namespace
}  // namespace tovrek::config
