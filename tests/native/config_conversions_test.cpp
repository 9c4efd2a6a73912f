// Conversions of stored setting texts, and the defaults of every key.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/conversions.h"
#include "config/settings_keys.h"
#include "scheduler/picker_time.h"

namespace tovrek::config {
namespace {

TEST(ToInt16, DecimalTextWithSignAndBlanks) {
  struct Row {
    const char* text;
    std::optional<std::int16_t> expected;
  };
  const std::vector<Row> rows = {
      {"0", 0},
      {"7", 7},
      {"07", 7},
      {"23", 23},
      {"-5", -5},
      {"+5", 5},
      {" 12 ", 12},
      {"\t3", 3},
      {"32767", 32767},
      {"-32768", -32768},
      {"0000000000000000012", 12},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"1.5", std::nullopt},
      {"True", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "text \"" << row.text << "\"");
    EXPECT_EQ(ToInt16(row.text), row.expected);
  }
}

TEST(ToTruth, WordsInAnyCaseOrNumbers) {
  struct Row {
    const char* text;
    std::optional<bool> expected;
  };
  const std::vector<Row> rows = {
      {"True", true},
      {"TRUE", true},
      {"true", true},
      {" tRuE ", true},
      {"False", false},
      {"false", false},
      {"FALSE", false},
      {"1", true},
      {"0", false},
      {"-1", true},
      {"2", true},
      {"00", false},
      {"0.0", false},
      {"0.5", true},
      {"99999999999", true},
      {"", std::nullopt},
      {"yes", std::nullopt},
      {"Tru", std::nullopt},
      {"Truee", std::nullopt},
      {"1a", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "text \"" << row.text << "\"");
    EXPECT_EQ(ToTruth(row.text), row.expected);
  }
}

TEST(SettingReaders, FallBackToTheKeyDefaultOutsideTheirRange) {
  struct Row {
    const char* text;
    int hour;
    int minute;  // also the second
    std::int16_t check;
  };
  const std::vector<Row> rows = {
      {"0", 0, 0, 0},   {"7", 7, 7, 1},   {"2", 2, 2, 2},  {"23", 23, 23, 1}, {"24", 12, 24, 1}, {"59", 12, 59, 1},
      {"60", 12, 0, 1}, {"-1", 12, 0, 1}, {"07", 7, 7, 1}, {"", 12, 0, 1},    {"x", 12, 0, 1},   {"99999", 12, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "text \"" << row.text << "\"");
    EXPECT_EQ(scheduler::PickerHour(row.text), row.hour);
    EXPECT_EQ(scheduler::PickerMinute(row.text), row.minute);
    EXPECT_EQ(scheduler::PickerSecond(row.text), row.minute);
    EXPECT_EQ(CheckValue(row.text, 1), row.check);
  }
  EXPECT_EQ(CheckValue("3", 0), 0);
  EXPECT_EQ(CheckValue("1", 0), 1);

  EXPECT_TRUE(OptionValue("True", false));
  EXPECT_TRUE(OptionValue("1", false));
  EXPECT_FALSE(OptionValue("False", true));
  EXPECT_FALSE(OptionValue("0", true));
  EXPECT_TRUE(OptionValue("maybe", true));
  EXPECT_FALSE(OptionValue("maybe", false));
}

// With no file, every reader gets its default, and the defaults give the first-start state:
// picker at 12:00:00, "30" minutes, clock-time mode, not hidden, warning on, start with Windows
// ticked, no transparency.
TEST(SettingKeys, DefaultsGiveTheFirstStartState) {
  EXPECT_EQ(scheduler::PickerHour(kTaskHour.defaultValue), 12);
  EXPECT_EQ(scheduler::PickerMinute(kTaskMinute.defaultValue), 0);
  EXPECT_EQ(scheduler::PickerSecond(kTaskSecond.defaultValue), 0);
  EXPECT_EQ(kTaskDelayMinutes.defaultValue, "30");
  EXPECT_TRUE(OptionValue(kClockTimeMode.defaultValue, false));
  EXPECT_FALSE(OptionValue(kDelayMode.defaultValue, true));
  EXPECT_EQ(CheckValue(kStartWithWindows.defaultValue, 0), 1);
  EXPECT_EQ(CheckValue(kStartHidden.defaultValue, 1), 0);
  EXPECT_EQ(CheckValue(kWarnBeforePowerAction.defaultValue, 0), 1);
  EXPECT_EQ(CheckValue(kWakeForTask.defaultValue, 1), 0) << "the machine is woken only when asked";
  EXPECT_EQ(ToInt16(kLockTransparency.defaultValue), 0);
}

TEST(SettingKeys, EveryKeyBelongsToItsSection) {
  const std::set<std::string_view> shtuTime = {"DtHh", "DtMm", "DtSs", "TxtMm"};
  const std::set<std::string_view> timeStyle = {"Opt1", "Opt2", "Daily", "Days"};
  const std::set<std::string_view> formSet = {"CK_1",   "CK_2",       "CK_6", "BackPic", "FrmTransparency",
                                              "Prompt", "WakeForTask"};
  std::set<std::string_view> seen;
  for (const SettingKey& setting : kAllSettings) {
    SCOPED_TRACE(testing::Message() << setting.key);
    seen.insert(setting.key);
    if (setting.section == "ShtuTime") {
      EXPECT_EQ(shtuTime.count(setting.key), 1u);
    } else if (setting.section == "TimeStyle") {
      EXPECT_EQ(timeStyle.count(setting.key), 1u);
    } else {
      EXPECT_EQ(setting.section, "FormSet");
      EXPECT_EQ(formSet.count(setting.key), 1u);
    }
    EXPECT_LE(setting.defaultValue.size(), 255u);
  }
  EXPECT_EQ(seen.size(), shtuTime.size() + timeStyle.size() + formSet.size());
  // The two readers of BackPic differ only in their default.
  EXPECT_EQ(kLockPictureBoxText.key, kLockPicture.key);
  EXPECT_NE(kLockPictureBoxText.defaultValue, kLockPicture.defaultValue);
  EXPECT_EQ(kLockPicture.defaultValue, "Pic");
}

}  // namespace
}  // namespace tovrek::config
