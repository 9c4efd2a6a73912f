// The lock window's transparency: the settings window's list, the stored index and the amount taken.
#include "config/transparency_choice.h"
#include "lock/transparency.h"

#include <gtest/gtest.h>

#include <iterator>

namespace tovrek::config {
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
    EXPECT_EQ(rows[index].amount, lock::TransparencyAmountFor(index));
  }
  EXPECT_EQ(0, lock::TransparencyAmountFor(-1));
  EXPECT_EQ(0, lock::TransparencyAmountFor(8));
}

TEST(Transparency, StoredIndexOutsideTheListOrNotANumberGivesTheDefault) {
  struct Row {
    const char* stored;
    int index;
  };
  const Row rows[] = {
      {"0", 0},  {"3", 3},   {"7", 7},   {" 5 ", 5}, {"+2", 2},    {"8", 0},     {"-1", 0},  //
      {"", 0},   {"abc", 0}, {"3.5", 0}, {"4x", 0},  {"99999", 0}, {"32767", 0}, {"-0", 0},  //
      {"07", 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(row.index, TransparencyIndex(row.stored));
  }
}

TEST(Transparency, WhatTheLockWindowReadsIsAlwaysAListChoice) {
  // The lock window takes its alpha from the stored index: anything the list could not have written is
  // opaque, never a nearly invisible screen-covering window.
  for (const char* stored : {"8", "9", "10", "11", "100", "255", "256", "-7", "0.7", "1e1", "三", "7x"}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(0, lock::TransparencyAmountFor(TransparencyIndex(stored)));
  }
  EXPECT_EQ(255 - 178, 255 - lock::TransparencyAmountFor(TransparencyIndex("7")));
}

}  // namespace
}  // namespace tovrek::config
