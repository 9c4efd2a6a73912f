#include "scheduler/kept_task.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "config/profile.h"
#include "native/european_zone.h"
#include "scheduler/civil_time.h"
#include "system/calendar.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

using system::LocalTime;
using system::TaskAction;
using Kind = StartDecision::Kind;

int64_t Utc(const char* text) {
  const std::optional<int64_t> utc = ParseUtcText(text);
  if (!utc) ADD_FAILURE() << "not an instant: " << text;
  return utc.value_or(0);
}

// A file holding only the [Task] section written from `values`, through the settings file's own engine.
std::string FileOf(const KeptValues& values) {
  std::string file;
  for (const auto& [key, value] : values) file = config::SetProfileValue(file, kTaskSection, key, value);
  return file;
}

std::optional<KeptTask> ReadFromFile(const std::string& file, int64_t nowUtc) {
  return ReadKeptTask([&](std::string_view key) { return config::FindProfileValue(file, kTaskSection, key); }, nowUtc);
}

using Texts = std::map<std::string, std::optional<std::string>, std::less<>>;

// A reader of the [Task] section holding `texts` (nullopt: that key is missing).
auto ReaderOf(const Texts& texts) {
  return [&texts](std::string_view key) -> std::optional<std::string> {
    const auto found = texts.find(key);
    return found == texts.end() ? std::nullopt : found->second;
  };
}

// The texts a reader would give for each field of `task` as it is, whether or not it could be written.
Texts TextsOf(const KeptTask& task) {
  return {{"Action", std::to_string(system::ListIndexOf(task.action))},
          {"Argument", task.argument},
          {"Due", UtcText(task.dueUtc)},
          {"Mode", task.clockTime ? "Clock" : "Delay"},
          {"Daily", task.daily ? "1" : "0"},
          {"Time", task.timeOfDay},
          {"Days", task.daily ? WeekdaysText(task.days) : std::optional<std::string>()}};
}

// ---- The decision at start ----

TEST(DecideAtStart, AheadArmsTheSameInstantAndMissedIsNeverCarriedOut) {
  struct Row {
    const char* what;
    KeptTask kept;
    const char* nowText;
    StartDecision expected;
  };
  const int64_t now = Utc("2026-01-15T12:00:00Z");
  const Row rows[] = {
      // Armed at 11:50 for 30 minutes: after a restart at 12:00 it has 20 minutes left, not 30 again.
      {"delay kept over a restart",
       {TaskAction::ShutDown, "", Utc("2026-01-15T12:20:00Z"), false, false, ""},
       "2026-01-15T12:00:00Z",
       {Kind::ArmAgain, Utc("2026-01-15T12:20:00Z"), 1200, 0}},
      {"clock task tomorrow, still ahead",
       {TaskAction::ShowReminder, "开会", Utc("2026-01-16T22:00:00Z"), true, false, "23:00:00"},
       "2026-01-15T12:00:00Z",
       {Kind::ArmAgain, Utc("2026-01-16T22:00:00Z"), 122400, 0}},
      {"daily, still ahead",
       {TaskAction::Restart, "", Utc("2026-01-15T12:00:01Z"), true, true, "13:00:01"},
       "2026-01-15T12:00:00Z",
       {Kind::ArmAgain, Utc("2026-01-15T12:00:01Z"), 1, 0}},
      // One-off tasks whose instant passed are dropped, power actions above all.
      {"one-off shutdown missed",
       {TaskAction::ShutDown, "", Utc("2026-01-15T11:00:00Z"), true, false, "12:00:00"},
       "2026-01-15T12:00:00Z",
       {Kind::MissedDropped, 0, 0, Utc("2026-01-15T11:00:00Z")}},
      {"one-off restart due this very second",
       {TaskAction::Restart, "", now, false, false, ""},
       "2026-01-15T12:00:00Z",
       {Kind::MissedDropped, 0, 0, now}},
      {"one-off log off missed by days",
       {TaskAction::LogOff, "", Utc("2026-01-10T08:00:00Z"), false, false, ""},
       "2026-01-15T12:00:00Z",
       {Kind::MissedDropped, 0, 0, Utc("2026-01-10T08:00:00Z")}},
      {"one-off program missed",
       {TaskAction::RunProgram, "C:\\备份.exe", Utc("2026-01-15T11:59:59Z"), false, false, ""},
       "2026-01-15T12:00:00Z",
       {Kind::MissedDropped, 0, 0, Utc("2026-01-15T11:59:59Z")}},
      // Daily tasks whose instant passed move on, never carried out for the instant missed.
      {"daily shutdown missed, today's still ahead",
       {TaskAction::ShutDown, "", Utc("2026-01-14T22:00:00Z"), true, true, "23:00:00"},
       "2026-01-15T12:00:00Z",
       {Kind::MissedNextDay, Utc("2026-01-15T22:00:00Z"), 36000, Utc("2026-01-14T22:00:00Z")}},
      {"daily shutdown missed, today's passed too",
       {TaskAction::ShutDown, "", Utc("2026-01-14T07:00:00Z"), true, true, "08:00:00"},
       "2026-01-15T12:00:00Z",
       {Kind::MissedNextDay, Utc("2026-01-16T07:00:00Z"), 68400, Utc("2026-01-14T07:00:00Z")}},
      {"daily reminder missed over the spring change",
       {TaskAction::ShowReminder, "", Utc("2026-03-28T21:00:00Z"), true, true, "22:00:00"},
       "2026-03-29T10:00:00Z",
       {Kind::MissedNextDay, Utc("2026-03-29T20:00:00Z"), 36000, Utc("2026-03-28T21:00:00Z")}},
  };
  const EuropeanZone zone;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const StartDecision got = DecideAtStart(row.kept, Utc(row.nowText), zone);
    EXPECT_EQ(got.kind, row.expected.kind);
    EXPECT_EQ(UtcText(got.dueUtc), UtcText(row.expected.dueUtc));
    EXPECT_EQ(got.seconds, row.expected.seconds);
    EXPECT_EQ(UtcText(got.missedDueUtc), UtcText(row.expected.missedDueUtc));
  }
}

// ---- Keeping the task in the settings file ----

constexpr const char* kNow = "2026-12-14T12:00:00Z";

TEST(KeptTask, WrittenAsTheSectionsValuesInOrder) {
  const KeptTask task{TaskAction::ShutDown, "", Utc("2026-12-14T15:00:00Z"), true, true, "16:00:00"};
  const KeptValues expected{{"Action", "0"}, {"Argument", "\"\""}, {"Due", "2026-12-14T15:00:00Z"}, {"Mode", "Clock"},
                            {"Daily", "1"},  {"Time", "16:00:00"}, {"Days", "1,2,3,4,5,6,7"}};
  EXPECT_EQ(KeptTaskValues(task, Utc(kNow)), expected);
  EXPECT_EQ(kTaskSection, "Task");
}

TEST(KeptTask, ComesBackFromTheFileAsWritten) {
  const int64_t now = Utc(kNow);
  // 84 Chinese characters and one letter: exactly the longest argument kept.
  std::string longest = "x";
  for (int i = 0; i < 84; ++i) longest += "长";
  ASSERT_EQ(longest.size(), kMaxArgumentBytes);
  const KeptTask tasks[] = {
      {TaskAction::ShutDown, "", Utc("2026-12-14T15:00:00Z"), true, true, "23:00:00"},
      {TaskAction::Restart, "", Utc("2026-12-14T12:30:00Z"), false, false, ""},
      {TaskAction::LogOff, "留下的提醒", Utc("2026-12-15T00:00:00Z"), true, false, "01:00:00"},
      {TaskAction::RunProgram, "C:\\Program Files\\工具\\备份 程序.exe", now + 1, false, false, ""},
      {TaskAction::OpenAddress, "https://example.com/a?b=c&d=\"e\"", now + kLongestDueAhead, true, false, "14:00:00"},
      {TaskAction::ShowReminder, "  \"该休息了\"  ", kEarliestDueUtc, true, true, "00:00:00"},
      {TaskAction::ShowReminder, "'单引号'", now - 86400, false, false, ""},
      {TaskAction::ShowReminder, "", now, true, true, "23:59:59"},
      {TaskAction::ShowReminder, longest, now, false, false, ""},
      {TaskAction::ShowReminder, "喝茶 \xF0\x9F\x8D\xB5 = [Task]", now, false, false, ""},
  };
  for (const KeptTask& task : tasks) {
    SCOPED_TRACE(task.argument);
    EXPECT_TRUE(CanKeep(task, now));
    EXPECT_EQ(ReadFromFile(FileOf(KeptTaskValues(task, now)), now), task);
  }
}

TEST(KeptTask, WhatCannotBeKeptIsNeitherWrittenNorAcceptedOnReading) {
  const int64_t now = Utc(kNow);
  const KeptTask good{TaskAction::ShowReminder, "提醒", now + 600, false, false, ""};
  struct Row {
    const char* what;
    KeptTask task;
  };
  auto with = [&](auto change) {
    KeptTask task = good;
    change(task);
    return task;
  };
  const Row rows[] = {
      {"action past the list", with([](KeptTask& t) { t.action = static_cast<TaskAction>(10); })},
      {"action before the list", with([](KeptTask& t) { t.action = static_cast<TaskAction>(-1); })},
      {"argument one byte too long", with([](KeptTask& t) { t.argument = std::string(kMaxArgumentBytes + 1, 'a'); })},
      {"argument cut by the file", with([](KeptTask& t) { t.argument = std::string(300, 'a'); })},
      {"argument not UTF-8", with([](KeptTask& t) { t.argument = "\xC0\xAF"; })},
      {"argument ending inside a character", with([](KeptTask& t) { t.argument = "提\xE9\x86"; })},
      {"argument with a line break", with([](KeptTask& t) { t.argument = "一\r\n[Task]"; })},
      {"argument with a tab", with([](KeptTask& t) { t.argument = "a\tb"; })},
      {"argument with DEL", with([](KeptTask& t) { t.argument = "a\x7F"; })},
      {"argument with a C1 control", with([](KeptTask& t) { t.argument = "a\xC2\x85"; })},
      {"argument with a line separator", with([](KeptTask& t) { t.argument = "a\xE2\x80\xA8"; })},
      {"program without a path", with([](KeptTask& t) {
         t.action = TaskAction::RunProgram;
         t.argument = "";
       })},
      {"address without an address", with([](KeptTask& t) {
         t.action = TaskAction::OpenAddress;
         t.argument = "";
       })},
      {"due before 2000", with([](KeptTask& t) { t.dueUtc = kEarliestDueUtc - 1; })},
      {"due too far ahead", with([&](KeptTask& t) { t.dueUtc = now + kLongestDueAhead + 1; })},
      {"daily delay", with([](KeptTask& t) { t.daily = true; })},
      {"delay with a time of day", with([](KeptTask& t) { t.timeOfDay = "12:00:00"; })},
      {"clock without a time of day", with([](KeptTask& t) { t.clockTime = true; })},
      {"clock at 24:00:00", with([](KeptTask& t) {
         t.clockTime = true;
         t.timeOfDay = "24:00:00";
       })},
      {"clock at 7:00:00", with([](KeptTask& t) {
         t.clockTime = true;
         t.timeOfDay = "7:00:00";
       })},
  };
  ASSERT_TRUE(CanKeep(good, now));
  ASSERT_EQ(ReadKeptTask(ReaderOf(TextsOf(good)), now), good);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(CanKeep(row.task, now));
    EXPECT_TRUE(KeptTaskValues(row.task, now).empty());
    EXPECT_EQ(ReadKeptTask(ReaderOf(TextsOf(row.task)), now), std::nullopt);
  }
}

TEST(KeptTask, ForeignOrDamagedTextsAreRefused) {
  const int64_t now = Utc(kNow);
  const Texts good{{"Action", "5"},   {"Argument", "提醒"}, {"Due", "2026-12-14T13:00:00Z"},
                   {"Mode", "Clock"}, {"Daily", "1"},       {"Time", "14:00:00"}};
  struct Row {
    const char* key;
    std::optional<std::string> value;  // nullopt: the key is missing
  };
  const Row rows[] = {
      {"Action", std::nullopt},
      {"Argument", std::nullopt},
      {"Due", std::nullopt},
      {"Mode", std::nullopt},
      {"Daily", std::nullopt},
      {"Time", std::nullopt},
      {"Action", ""},
      {"Action", "05"},
      {"Action", "+5"},
      {"Action", "5.0"},
      {"Action", "x"},
      {"Due", "2026-12-14 13:00:00"},
      {"Due", "2026-12-14T13:00:00"},
      {"Due", "2026-02-30T13:00:00Z"},
      {"Due", "1999-12-31T23:59:59Z"},
      {"Due", "2026-12-23T13:00:01Z"},
      {"Mode", "clock"},
      {"Mode", "None"},
      {"Mode", ""},
      {"Mode", "Daily"},
      {"Daily", ""},
      {"Daily", "2"},
      {"Daily", "true"},
      {"Time", "14:00"},
      {"Time", ""},
      {"Days", ""},
      {"Days", "0"},
      {"Days", "8"},
      {"Days", "5-1"},
      {"Days", "1,,2"},
      {"Days", "1-5,"},
      {"Days", "周一"},
  };
  ASSERT_NE(ReadKeptTask(ReaderOf(good), now), std::nullopt);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.key << "=" << row.value.value_or("(missing)"));
    Texts texts = good;
    if (row.value) {
      texts[row.key] = row.value;
    } else {
      texts.erase(row.key);
    }
    EXPECT_EQ(ReadKeptTask(ReaderOf(texts), now), std::nullopt);
  }
}

TEST(KeptTask, AnEndedTaskIsNotTakenUpAgain) {
  const int64_t now = Utc(kNow);
  const KeptTask task{TaskAction::ShutDown, "", now + 600, false, false, ""};
  std::string file = FileOf(KeptTaskValues(task, now));
  ASSERT_EQ(ReadFromFile(file, now), task);
  // The program removes the section; a section marked with the mode kModeNone is refused as well.
  EXPECT_EQ(ReadFromFile(config::RemoveProfileSection(file, kTaskSection), now), std::nullopt);
  EXPECT_EQ(ReadFromFile(config::SetProfileValue(file, kTaskSection, kept_key::kMode, kModeNone), now), std::nullopt);
}

// ---- Telling the user ----

TEST(MissedTaskText, LocalDueTimeZeroPaddedThenTheAction) {
  struct Row {
    LocalTime due;
    TaskAction action;
    const char* expected;
  };
  const Row rows[] = {
      {{2026, 12, 14, 23, 0, 0}, TaskAction::ShutDown, "已错过 2026/12/14 23:00:00 的任务：关闭计算机"},
      {{2027, 1, 5, 7, 3, 9}, TaskAction::ShowReminder, "已错过 2027/01/05 07:03:09 的任务：消息提醒"},
      {{2026, 10, 25, 0, 0, 0}, TaskAction::RunProgram, "已错过 2026/10/25 00:00:00 的任务：打开程序"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MissedTaskText(row.due, system::InfoOf(row.action).caption), row.expected);
  }
}

}  // namespace
}  // namespace tovrek::scheduler
