// The settings window's rules that need no window: the transparency list and the lock message's one line.
#include <gtest/gtest.h>

#include <string>

#include "settings/lock_message.h"
#include "settings/transparency.h"

namespace tovrek::settings {
namespace {

TEST(Transparency, EachEntryTakesItsTenthsOf255FromTheAlpha) {
  struct Row {
    const char* entry;
    int amount;
  };
  const Row rows[] = {{"0%", 0},    {"10%", 25},  {"20%", 51},  {"30%", 76},
                      {"40%", 102}, {"50%", 127}, {"60%", 153}, {"70%", 178}};
  static_assert(std::size(rows) == kTransparencyChoices);
  for (int index = 0; index < kTransparencyChoices; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(rows[index].entry, TransparencyEntry(index));
    EXPECT_EQ(rows[index].amount, TransparencyAmountFor(index));
  }
  EXPECT_EQ(0, TransparencyAmountFor(-1));
  EXPECT_EQ(0, TransparencyAmountFor(8));
}

TEST(Transparency, StoredIndexOutsideTheListOrNotANumberGivesTheDefault) {
  struct Row {
    const char* stored;
    int index;
  };
  const Row rows[] = {
      {"0", 0},  {"3", 3},   {"7", 7},   {" 5 ", 5}, {"+2", 2},      {"8", 0},     {"-1", 0},  //
      {"", 0},   {"abc", 0}, {"3.5", 0}, {"4x", 0},  {"99999", 0},   {"32767", 0}, {"-0", 0},  //
      {"07", 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(row.index, TransparencyIndex(row.stored));
  }
}

TEST(LockMessage, LineBreaksBecomeBlanksAndNothingIsLost) {
  struct Row {
    const char* typed;
    const char* stored;
  };
  const Row rows[] = {
      {"", ""},
      {"感谢使用Tovrek2010屏幕锁定功能...", "感谢使用Tovrek2010屏幕锁定功能..."},
      {"第一行\r\n第二行", "第一行 第二行"},
      {"a\nb\rc\r\nd", "a b c d"},
      {"a\r\n\r\nb", "a  b"},  // an empty line between keeps its place as a second blank
      {"\r\nstart", " start"},
      {"end\r\n", "end "},
      {"\n\r", "  "},  // LF then CR are two breaks
      {"tab\tstays", "tab\tstays"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    const std::string stored = OneLineMessage(row.typed);
    EXPECT_EQ(row.stored, stored);
    EXPECT_EQ(std::string::npos, stored.find_first_of("\r\n"));
  }
}

}  // namespace
}  // namespace tovrek::settings
