// Hints of the command column: one text for each of the seven buttons and none for anything else. Which text
// each button shows is read from the screen, under the pointer, by the main window's test.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "app/hints.h"

namespace tovrek {
namespace {

TEST(Hints, EachOfTheSevenButtonsHasATextOfItsOwn) {
  std::set<std::string_view> seen;
  for (int index = 0; index < 7; ++index) {
    SCOPED_TRACE(index);
    const std::string_view hint = app::HintFor(index);
    EXPECT_FALSE(hint.empty());
    EXPECT_TRUE(seen.insert(hint).second) << "the text of another button";
  }
}

TEST(Hints, NoTextOutsideTheColumn) {
  for (const int index : {-100, -1, 7, 8, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ("", app::HintFor(index));
  }
}

}  // namespace
}  // namespace tovrek
