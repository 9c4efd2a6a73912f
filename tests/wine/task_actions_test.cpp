// The actions after the design's six and the days of a repeating task, given on the command line and carried out
// at their instants through the recording fakes.
#include "main_window_fixture.h"

#include <string>
#include <vector>

#include "app/command_line.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "win/text.h"

namespace tovrek::testing {
namespace {

using app::Answer;
using app::ExitCode;

class TaskActionsTest : public MainWindowTest {
 protected:
  Answer CarryOut(std::vector<std::string> arguments) { return app_->CarryOut(arguments); }
};

// Sleep, hibernate, the display and the workstation's lock: each through its system call at its instant; the
// first two warned of as power actions, and the program goes on after them.
TEST_F(TaskActionsTest, TheNewActionsCallTheSystemAtTheirInstantAndTheProgramGoesOn) {
  struct Row {
    const char* name;
    std::vector<std::string> line;
    std::vector<std::string> calls;
    const wchar_t* warning;  // nullptr: none
  };
  const Row rows[] = {
      {"sleep", {"/sleep", "/in", "1"}, {"privilege", "sleep"}, L"您的计算机将在30秒后睡眠"},
      {"hibernate", {"/hibernate", "/in", "1"}, {"privilege", "hibernate"}, L"您的计算机将在30秒后休眠"},
      {"display off", {"/displayoff", "/in", "1"}, {"display-off"}, nullptr},
      {"lock", {"/lock", "/in", "1"}, {"lock"}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    power_.calls.clear();
    Load();
    ASSERT_EQ(CarryOut(row.line).code, ExitCode::Done);
    for (int tick = 1; tick <= 30; ++tick) Second(kDelayTimer);
    scheduler::WarningWindow* warning = app_->Task().Warning();
    if (row.warning) {
      ASSERT_TRUE(warning && ::IsWindowVisible(warning->hwnd()));
      EXPECT_EQ(win::WindowText(::GetDlgItem(warning->hwnd(), scheduler::SelfClosingWindow::kTextLabel)), row.warning);
    } else {
      EXPECT_FALSE(warning && ::IsWindowVisible(warning->hwnd()));
    }
    for (int tick = 31; tick <= 59; ++tick) Second(kDelayTimer);
    EXPECT_TRUE(power_.calls.empty()) << "not before its instant";
    Second(kDelayTimer);
    EXPECT_EQ(power_.calls, row.calls);
    EXPECT_FALSE(TaskRunning());
    EXPECT_EQ(ended_, 0) << "the program goes on";
    EXPECT_TRUE(dialogs_.messages.empty());
  }
}

TEST_F(TaskActionsTest, HibernateSwitchedOffIsRefusedAndAFailedSleepIsToldInWords) {
  power_.hibernateAllowed = false;
  Load();
  const Answer refused = CarryOut({"/hibernate", "/in", "1"});
  EXPECT_EQ(refused, (Answer{ExitCode::Refused, "系统未启用休眠，无法设置休眠任务。"}));
  EXPECT_FALSE(TaskRunning());
  EXPECT_TRUE(dialogs_.messages.empty()) << "a command's refusal is its answer, not a box";

  power_.refuse = true;
  ASSERT_EQ(CarryOut({"/sleep", "/in", "1"}).code, ExitCode::Done);
  for (int tick = 1; tick <= 60; ++tick) Second(kDelayTimer);
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "sleep"}));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"系统拒绝了睡眠的请求，请确认您有此权限后重试。");
}

TEST_F(TaskActionsTest, DaysOfTheWeekComeBackOnTheNextChosenDay) {
  Load();  // Monday 2011-01-03, 10:00:00
  // Tomorrow is a Tuesday: the first of the days from then is Wednesday.
  const Answer answer = CarryOut({"/remind", "周报", "/at", "9:00", "/days", "1,3,5", "/tomorrow"});
  EXPECT_EQ(answer, (Answer{ExitCode::Done, "消息提醒 周三 09:00:00 还有 47小时00分00秒"}));
  EXPECT_EQ(Text(ids::kTimeLeft), L"下次：周三 09:00:00，还有47小时0分钟0秒");
  EXPECT_EQ(app_->Tray()->Tip(), L"Tovrek2010 v2.1 - 消息提醒 下次：周三 09:00:00（还有 47小时00分00秒）");
  EXPECT_NE(ConfigBytes().value_or("").find("Daily=1\r\nTime=09:00:00\r\nDays=1,3,5\r\n"), std::string::npos);

  clock_.Advance((47 * 3600 - 1) * 1000);
  Second(kClockTimeTimer);
  ASSERT_TRUE(app_->Task().Reminder() && app_->Task().Reminder()->IsOpen()) << "carried out on Wednesday";
  EXPECT_EQ(CarryOut({"/status"}).text, "消息提醒 周五 09:00:00 还有 48小时00分00秒") << "then on Friday";
}

}  // namespace
}  // namespace tovrek::testing
