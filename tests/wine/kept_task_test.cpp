// The task kept in the settings file: written when armed, gone when cancelled or carried out, armed again by
// the next start (or moved to its next day, or dropped, but never carried out late), and the daily task's
// next day after each dispatch and after a sleep past its instant.
#include "main_window_fixture.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "real_input.h"
#include "scheduler/reminder_window_win.h"
#include "system/task_actions.h"

namespace tovrek::testing {
namespace {

using system::TaskAction;

class KeptTaskTest : public MainWindowTest {
 protected:
  // The [Task] section of the file, or "" when there is none.
  std::string TaskSection() const {
    const std::string bytes = ConfigBytes().value_or("");
    const size_t begin = bytes.find("[Task]");
    if (begin == std::string::npos) return "";
    const size_t end = bytes.find("\n[", begin);
    return bytes.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
  }
  // A daily task at `time` (clock mode, 今天) defined and armed through the panel.
  void ArmDaily(const wchar_t* time, TaskAction action) {
    Command(ids::kTaskToggle);
    SYSTEMTIME picked{};
    ::GetLocalTime(&picked);
    picked.wHour = static_cast<WORD>(std::stoi(std::wstring(time, 2)));
    picked.wMinute = static_cast<WORD>(std::stoi(std::wstring(time + 3, 2)));
    picked.wSecond = 0;
    ::SendMessageW(Control(panel_ids::kTimePicker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    ::SendMessageW(Control(panel_ids::kDailyBox), BM_CLICK, 0, 0);
    Pick(panel_ids::kActionList, system::ListIndexOf(action));
    Command(panel_ids::kArm);
    ASSERT_TRUE(TaskRunning());
  }
  void SecondsPass(int seconds, UINT_PTR timer) {
    for (int second = 0; second < seconds; ++second) Second(timer);
  }
  const scheduler::TaskDefinition& Armed() const { return app_->Task().Task(); }
};

TEST_F(KeptTaskTest, ArmingKeepsTheTaskCancellingAndCarryingItOutForgetIt) {
  WriteConfig("[FormSet]\r\nCK_6=0\r\n; a note\r\n");
  Load();
  ASSERT_EQ(app_->CarryOut(std::vector<std::string>{"/remind", "喝水", "/in", "5"}).code, app::ExitCode::Done);
  EXPECT_EQ(TaskSection(),
            "[Task]\r\nAction=5\r\nArgument=\"\xBA\xC8\xCB\xAE\"\r\nDue=2011-01-03T10:05:00Z\r\nMode=Delay\r\n"
            "Daily=0\r\nTime=\r\n");
  EXPECT_EQ(ConfigBytes().value_or("").rfind("[FormSet]\r\nCK_6=0\r\n; a note\r\n", 0), 0u)
      << "the rest of the file stays byte for byte";

  Command(ids::kTaskToggle);  // "取消任务"
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(TaskSection(), "");
  EXPECT_EQ(ConfigBytes().value_or(""), "[FormSet]\r\nCK_6=0\r\n; a note\r\n");

  ASSERT_EQ(app_->CarryOut(std::vector<std::string>{"/remind", "x", "/in", "1"}).code, app::ExitCode::Done);
  SecondsPass(61, kDelayTimer);
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(TaskSection(), "") << "a one-off task carried out is no longer kept";
}

TEST_F(KeptTaskTest, TheNextStartCountsDownToTheSameInstant) {
  Load();
  EXPECT_EQ(app_->Tray()->Balloon(), L"") << "nothing to take up";
  ASSERT_EQ(app_->CarryOut(std::vector<std::string>{"/shutdown", "/in", "5"}).code, app::ExitCode::Done);
  app_.reset();  // the program ends with the task running
  clock_.Advance(120'000);
  Load();
  ASSERT_TRUE(TaskRunning());
  EXPECT_EQ(Armed().action, TaskAction::ShutDown);
  EXPECT_EQ(Armed().count, 180) << "a delay task keeps its instant, it does not start its minutes afresh";
  EXPECT_EQ(Text(ids::kTaskToggle), L"取消任务");
  EXPECT_EQ(app_->Tray()->Balloon(), L"已恢复任务：关闭计算机 10:05:00") << "told once, in the tray's balloon";
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(power_.calls.empty());
}

// Started hidden in the tray, the window has no controls until it is first shown: they are made then, and
// show the task that was armed meanwhile.
TEST_F(KeptTaskTest, AHiddenStartsKeptTaskShowsOnTheWindowShownFromTheTray) {
  WriteConfig(
      "[FormSet]\r\nCK_2=1\r\n[Task]\r\nAction=0\r\nArgument=\"\"\r\nDue=2011-01-03T10:05:00Z\r\nMode=Delay\r\n"
      "Daily=0\r\nTime=\r\n");
  Load();  // 10:00:00
  ASSERT_TRUE(TaskRunning());
  EXPECT_FALSE(::IsWindowVisible(MainHwnd()));
  EXPECT_FALSE(Control(ids::kTaskToggle)) << "no controls made in the tray";
  EXPECT_EQ(app_->Tray()->Tip(), L"Tovrek2010 v2.1 - 关闭计算机 10:05:00（还有 5分00秒）");

  clock_.Advance(2000);
  TrayCommand(tray::MenuCommand::Show);
  ASSERT_TRUE(::IsWindowVisible(MainHwnd()));
  EXPECT_EQ(Text(ids::kTaskToggle), L"取消任务");
  EXPECT_TRUE(Visible(ids::kTimeLeft));
  EXPECT_EQ(Text(ids::kTimeLeft), L"距离您设定的任务还有0小时4分钟58秒");

  // The button says what it does: a click cancels the task rather than opening the panel for a second one.
  BringToFront(MainHwnd());
  Click(Control(ids::kTaskToggle));
  ASSERT_TRUE(PumpUntil([&] { return !TaskRunning(); }));
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  EXPECT_FALSE(Control(panel_ids::kTaskPanel) && Visible(panel_ids::kTaskPanel));
  EXPECT_EQ(TaskSection(), "");
}

TEST_F(KeptTaskTest, ADailyTaskComesBackTheNextDayAfterEachDispatch) {
  Load();  // 10:00:00
  ArmDaily(L"10:30", TaskAction::ShowReminder);
  EXPECT_TRUE(Armed().daily);
  EXPECT_NE(TaskSection().find("Due=2011-01-03T10:30:00Z\r\nMode=Clock\r\nDaily=1\r\nTime=10:30:00\r\n"),
            std::string::npos)
      << TaskSection();
  SecondsPass(1799, kClockTimeTimer);
  ASSERT_FALSE(app_->Task().Reminder() && app_->Task().Reminder()->Shown()) << "not before 10:30:00";
  SecondsPass(1, kClockTimeTimer);
  ASSERT_TRUE(app_->Task().Reminder() && app_->Task().Reminder()->Shown()) << "carried out at 10:30:00";
  ASSERT_TRUE(TaskRunning()) << "and armed again";
  EXPECT_EQ(Armed().count, 86400);
  EXPECT_EQ(app_->Task().DueTime(), L"10:30:00");
  EXPECT_NE(TaskSection().find("Due=2011-01-04T10:30:00Z"), std::string::npos) << TaskSection();
}

TEST_F(KeptTaskTest, AMissedTaskIsNeverCarriedOutAtStartAndTheUserIsToldOnce) {
  struct Row {
    const char* what;
    std::string section;
    bool armed;  // a daily one moves to its next instant
    int64_t count;
    std::wstring told;
  };
  const Row rows[] = {
      {"a daily shutdown missed overnight",
       "Action=0\r\nArgument=\"\"\r\nDue=2011-01-02T23:00:00Z\r\nMode=Clock\r\nDaily=1\r\nTime=23:00:00\r\n", true,
       13 * 3600, L"已错过 2011/01/02 23:00:00 的任务：关闭计算机"},
      {"a one-off restart",
       "Action=1\r\nArgument=\"\"\r\nDue=2011-01-03T09:59:00Z\r\nMode=Delay\r\nDaily=0\r\nTime=\r\n", false, 0,
       L"已错过 2011/01/03 09:59:00 的任务：重启计算机"},
      {"a one-off program",
       "Action=3\r\nArgument=\"C:\\a.exe\"\r\nDue=2011-01-01T08:00:00Z\r\nMode=Clock\r\nDaily=0\r\nTime=08:00:00\r\n",
       false, 0, L"已错过 2011/01/01 08:00:00 的任务：打开程序"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    dialogs_.messages.clear();
    WriteConfig("[ShtuTime]\r\nDtHh=7\r\n[Task]\r\n" + row.section);
    Load();
    EXPECT_TRUE(power_.calls.empty());
    EXPECT_TRUE(launcher_.programs.empty());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, row.told);
    EXPECT_EQ(TaskRunning(), row.armed);
    if (row.armed) {
      EXPECT_EQ(Armed().count, row.count);
    }
    EXPECT_EQ(TaskSection().empty(), !row.armed);
    EXPECT_EQ(ConfigBytes().value_or("").rfind("[ShtuTime]\r\nDtHh=7\r\n", 0), 0u);
  }
}

TEST_F(KeptTaskTest, ABadOrForeignSectionIsDroppedAndTheRestOfTheFileKept) {
  const std::string sections[] = {
      "Action=10\r\nArgument=\"\"\r\nDue=2011-01-03T11:00:00Z\r\nMode=Delay\r\nDaily=0\r\nTime=\r\n",
      "Action=0\r\nArgument=\"\"\r\nDue=2011-01-03T11:00:00Z\r\nMode=Delay\r\nDaily=0\r\nTime=\r\nDays=1-5\r\n",
      "Action=0\r\nArgument=\"\"\r\nDue=2011-02-30T11:00:00Z\r\nMode=Delay\r\nDaily=0\r\nTime=\r\n",
      "Action=0\r\nArgument=\"\"\r\nDue=2031-01-03T11:00:00Z\r\nMode=Delay\r\nDaily=0\r\nTime=\r\n",
      "Action=0\r\nDue=yesterday\r\n",
      "\xFF\xFE garbage = \x01\r\n",
  };
  for (const std::string& section : sections) {
    SCOPED_TRACE(section);
    dialogs_.messages.clear();
    WriteConfig("[Task]\r\n" + section + "[FormSet]\r\nCK_1=0\r\n");
    Load();
    EXPECT_FALSE(TaskRunning());
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(ConfigBytes().value_or(""), "[FormSet]\r\nCK_1=0\r\n");
  }
}

TEST_F(KeptTaskTest, ADailyTaskWhoseInstantPassesInSleepIsNotCarriedOutAndMovesToTheNextDay) {
  Load();
  ArmDaily(L"10:30", TaskAction::ShutDown);
  SecondsPass(10, kClockTimeTimer);
  clock_.Sleep(3'600'000);  // asleep until 11:00:10
  Second(kClockTimeTimer);
  EXPECT_TRUE(power_.calls.empty()) << "no power action on waking late";
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"已错过 2011/01/03 10:30:00 的任务：关闭计算机");
  ASSERT_TRUE(TaskRunning());
  EXPECT_EQ(Armed().count, 86400 - 30 * 60 - 11);
  EXPECT_NE(TaskSection().find("Due=2011-01-04T10:30:00Z"), std::string::npos) << TaskSection();
}

}  // namespace
}  // namespace tovrek::testing
