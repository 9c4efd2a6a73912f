// The settings window's rules that need no window: the lock message's one line.
#include <gtest/gtest.h>

#include <string>

#include "settings/lock_message.h"

namespace tovrek::settings {
namespace {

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
