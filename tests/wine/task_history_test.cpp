// The task history written from the real ends of tasks: carried out, failed, cancelled in each place a user
// cancels from (the task panel's button and the warning's with real clicks), replaced, missed at start and in
// sleep, quit with a task not kept; a history that cannot be written never stops a task and is said once.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "real_input.h"
#include "scheduler/history_file.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"

namespace tovrek::testing {
namespace {

using app::ExitCode;

// Reads the history back from disk, so a line counts here only once it is really in the file, not
// when the program merely means to write it.
class TaskHistoryTest : public MainWindowTest {
 protected:
  std::wstring HistoryPath() const { return (folder_ / L"任务记录.txt").native(); }
  // The history's lines, after checking the file's form: the byte-order mark and CR LF after every line.
  std::vector<std::string> HistoryLines() const {
    // A missing file reads as no lines, which is what a row expecting {} relies on.
    const std::optional<std::string> bytes = FileBytes(HistoryPath());
    if (!bytes) return {};
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(bytes->rfind("\xEF\xBB\xBF", 0), 0u) << "a byte-order mark";
    std::vector<std::string> lines;
    // Starts behind the three bytes of the mark; each pass cuts up to a CR LF and moves two past
    // it. The mark and "a\r\n" are 6 bytes: the line is found at 3 to 4 and `at` ends at 6.
    std::size_t at = 3;
    for (std::size_t end; (end = bytes->find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(bytes->substr(at, end - at));
    // Text after the last CR LF is not returned as a line, but it leaves `at` short of the size
    // and fails here.
    EXPECT_EQ(at, bytes->size()) << "every line ends in CR LF";
    return lines;
  }
  app::Answer CarryOut(std::vector<std::string> line) { return app_->CarryOut(line); }
  // Each second moves the fake clock and ticks one timer. The timer must fit the task: kDelayTimer
  // for "/in", kClockTimeTimer for "/at".
  void SecondsPass(int seconds, UINT_PTR timer = kDelayTimer) {
    for (int second = 0; second < seconds; ++second) Second(timer);
  }
};

// Every row compares the whole file, so a line too many fails as surely as a missing one.
TEST_F(TaskHistoryTest, EachEndIsOneLineOfTheHistory) {
  struct Row {
    const char* name;
    const char* config;
    std::function<void()> steps;  // from 2011-01-03 10:00:00, the program loaded
    std::vector<std::string> lines;
  };
  // A line gives the instant of the end, then the task with its due time and any argument, then
  // the outcome. "10:00:03 … 10:05:00" is a task of five minutes ended after three seconds. CK_6=0
  // in a row's config turns the warning off.
  const Row rows[] = {
      {"a reminder carried out",
       "",
       [this] {
         ASSERT_EQ(CarryOut({"/remind", "喝水", "/in", "1"}).code, ExitCode::Done);
         SecondsPass(60);
       },
       {"2011-01-03 10:01:00  消息提醒 10:01:00 「喝水」  已执行"}},
      {"a shutdown carried out",
       "[FormSet]\r\nCK_6=0\r\n",
       [this] {
         // The forced request may end the program at once: its line is in the file by then.
         std::vector<std::string> atTheRequest;
         // Called by the fake in the middle of the exit request, so the file is read before the
         // program learns how the request went.
         power_.whileExiting = [&] { atTheRequest = HistoryLines(); };
         ASSERT_EQ(CarryOut({"/shutdown", "/in", "1"}).code, ExitCode::Done);
         SecondsPass(60);
         EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:12"}));
         EXPECT_EQ(atTheRequest, std::vector<std::string>{"2011-01-03 10:01:00  关闭计算机 10:01:00  已执行"});
         // The callback holds a reference to a local of these steps and must not outlive it.
         power_.whileExiting = nullptr;
       },
       {"2011-01-03 10:01:00  关闭计算机 10:01:00  已执行"}},
      {"a shutdown the system refused: one line, its reason",
       "[FormSet]\r\nCK_6=0\r\n",
       [this] {
         // The row above wants 已执行 in the file at the request itself; here a refusal must still
         // leave a single line, now with 失败 and the reason.
         power_.refuse = true;
         ASSERT_EQ(CarryOut({"/shutdown", "/in", "1"}).code, ExitCode::Done);
         SecondsPass(60);
       },
       {"2011-01-03 10:01:00  关闭计算机 10:01:00  失败：系统拒绝了关闭计算机的请求，请确认您有此权限后重试。"}},
      {"a program that would not start",
       "",
       [this] {
         launcher_.fail = true;
         ASSERT_EQ(CarryOut({"/run", "C:\\x.exe", "/in", "1"}).code, ExitCode::Done);
         SecondsPass(60);
         EXPECT_EQ(dialogs_.messages.size(), 1u) << "told as before";
       },
       {"2011-01-03 10:01:00  打开程序 10:01:00 「C:\\x.exe」  失败：无法启动程序：C:\\x.exe"}},
      {"/cancel",
       "",
       [this] {
         ASSERT_EQ(CarryOut({"/remind", "a", "/in", "5"}).code, ExitCode::Done);
         // Three seconds set the instant of the cancelling apart from that of the arming.
         SecondsPass(3);
         ASSERT_EQ(CarryOut({"/cancel"}).code, ExitCode::Done);
       },
       {"2011-01-03 10:00:03  消息提醒 10:05:00 「a」  已取消（命令行）"}},
      {"replaced by a new task",
       "",
       [this] {
         ASSERT_EQ(CarryOut({"/remind", "a", "/in", "5"}).code, ExitCode::Done);
         // Given with no cancel before it. Only the first task has ended, so only it has a line,
         // which names the second one's due time, 10:09:00.
         ASSERT_EQ(CarryOut({"/remind", "b", "/in", "9"}).code, ExitCode::Done);
       },
       {"2011-01-03 10:00:00  消息提醒 10:05:00 「a」  已取代（新任务：消息提醒 10:09:00）"}},
      {"missed at start",
       "[Task]\r\nAction=0\r\nArgument=\"\"\r\nDue=2011-01-03T09:00:00Z\r\nMode=Delay\r\nDaily=0\r\nTime=\r\n",
       [this] { EXPECT_FALSE(TaskRunning()); },
       {"2011-01-03 10:00:00  关闭计算机 09:00:00  已错过（程序未运行）"}},
      {"a daily task slept through",
       "",
       [this] {
         ASSERT_EQ(CarryOut({"/shutdown", "/at", "10:30", "/daily"}).code, ExitCode::Done);
         Second(kClockTimeTimer);
         // From 10:00:01 the sleep leads to 11:00:01 and the next tick to 11:00:02, the instant in
         // the line; the 10:30 due time passed unseen.
         clock_.Sleep(3600'000);
         Second(kClockTimeTimer);
         EXPECT_TRUE(power_.calls.empty()) << "never carried out late";
       },
       {"2011-01-03 11:00:02  关闭计算机 10:30:00  已错过（唤醒过晚）"}},
      {"quit with a task not kept over a restart",
       "",
       [this] {
         // The two quit rows differ in the message alone. This task is not kept, so quitting is
         // its end and is written down; the "a" of the next row is kept and has not ended.
         ASSERT_EQ(CarryOut({"/remind", "\xF0\x9F\x98\x80", "/in", "5"}).code, ExitCode::Done);
         // Queued beforehand, since QuitProgram asks its question before it returns.
         dialogs_.answers.push_back(IDYES);
         app_->QuitProgram();
         EXPECT_EQ(ended_, 1);
       },
       {"2011-01-03 10:00:00  消息提醒 10:05:00 「\xF0\x9F\x98\x80」  已取消（退出程序）"}},
      {"quit with a kept task: no line, the next start takes it up",
       "",
       [this] {
         ASSERT_EQ(CarryOut({"/remind", "a", "/in", "5"}).code, ExitCode::Done);
         dialogs_.answers.push_back(IDYES);
         app_->QuitProgram();
         EXPECT_EQ(ended_, 1);
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ::DeleteFileW(HistoryPath().c_str());
    // Back to 10:00:00 before Load: the expected lines hold absolute times, and a start already
    // compares the kept task with the clock.
    clock_ = FakeClock();
    power_ = FakePower();
    launcher_ = FakeLauncher();
    dialogs_.messages.clear();
    ended_ = 0;
    // Written for an empty config too, so that a task the row before left in the file is not taken
    // up.
    WriteConfig(row.config);
    // The row missed at start gets its line here, before its steps: the task was due at 09:00 and
    // the clock says 10:00.
    Load();
    row.steps();
    EXPECT_EQ(HistoryLines(), row.lines);
    // Only after the file is read, so nothing done while the program is taken down can count as
    // the row's line.
    app_.reset();
  }
}

TEST_F(TaskHistoryTest, CancelledWithARealClickInTheTaskPanelAndInTheWarning) {
  WriteConfig("[FormSet]\r\nCK_6=1\r\n");
  Load();
  ASSERT_EQ(CarryOut({"/remind", "开会", "/in", "2"}).code, ExitCode::Done);
  SecondsPass(5);
  BringToFront(MainHwnd());
  Click(Control(ids::kTaskToggle));  // "取消任务"
  // Real input arrives through the message queue, so the cancelling happens while pumping. The
  // fake clock stands still meanwhile and the line says 10:00:05.
  ASSERT_TRUE(PumpUntil([&] { return !TaskRunning(); }));

  ASSERT_EQ(CarryOut({"/shutdown", "/in", "1"}).code, ExitCode::Done);
  // Armed at 10:00:05 and due at 10:01:05; thirty ticks lead to 10:00:35 with 30 seconds left,
  // when the warning opens.
  SecondsPass(30);
  scheduler::WarningWindow* warning = app_->Task().Warning();
  ASSERT_TRUE(warning && ::IsWindowVisible(warning->hwnd()));
  // A real click goes to whatever window lies on top at that point of the screen.
  BringToFront(warning->hwnd());
  Click(::GetDlgItem(warning->hwnd(), scheduler::WarningWindow::kCancelTaskButton));
  ASSERT_TRUE(PumpUntil([&] { return !TaskRunning(); }));
  EXPECT_TRUE(power_.calls.empty());
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{
                                "2011-01-03 10:00:05  消息提醒 10:02:00 「开会」  已取消（任务面板）",
                                "2011-01-03 10:00:35  关闭计算机 10:01:05  已取消（警告窗口）",
                            }));
}

// "任务记录.txt" made a folder: no file of that name can be opened, read or replaced.
TEST_F(TaskHistoryTest, AHistoryThatCannotBeWrittenNeverStopsATaskIsSaidOnceAndIsWrittenAgainWhenItCan) {
  ASSERT_TRUE(::CreateDirectoryW(HistoryPath().c_str(), nullptr));
  Load();
  ASSERT_EQ(CarryOut({"/remind", "一", "/in", "1"}).code, ExitCode::Done);
  SecondsPass(60);
  ASSERT_TRUE(app_->Task().Reminder());
  EXPECT_TRUE(::IsWindowVisible(app_->Task().Reminder()->hwnd())) << "the task was carried out";
  EXPECT_EQ(app_->Tray()->Balloon(), L"无法写入任务记录：" + HistoryPath() + L"，任务照常执行。");
  EXPECT_TRUE(dialogs_.messages.empty()) << "in the balloon, not a box";

  // Another text in the balloon, so that a second report would be seen to replace it.
  app_->Tray()->ShowBalloon(L"别的");
  ASSERT_EQ(CarryOut({"/remind", "二", "/in", "1"}).code, ExitCode::Done);
  ASSERT_EQ(CarryOut({"/cancel"}).code, ExitCode::Done);
  EXPECT_EQ(app_->Tray()->Balloon(), L"别的") << "said once a run, not each time";

  ASSERT_TRUE(::RemoveDirectoryW(HistoryPath().c_str()));
  ASSERT_EQ(CarryOut({"/remind", "三", "/in", "1"}).code, ExitCode::Done);
  ASSERT_EQ(CarryOut({"/cancel"}).code, ExitCode::Done);
  // The ends of 一 and 二 are not made up for later. The clock has stood at 10:01:00 since the first
  // task's sixty ticks, hence these times.
  EXPECT_EQ(HistoryLines(),
            std::vector<std::string>{"2011-01-03 10:01:00  消息提醒 10:02:00 「三」  已取消（命令行）"});
}

}  // namespace
}  // namespace tovrek::testing
