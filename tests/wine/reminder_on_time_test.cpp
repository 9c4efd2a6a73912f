// The reminder made ready in the countdown's last second and a half, hidden, and only shown at its instant: with
// the real timers and clock, and with a clock of the test's own for the ways a task can end before its instant.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "config/config_file.h"
#include "memory_file_store.h"
#include "paint_checks.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/running_task.h"
#include "system/clock_win.h"
#include "wine/fakes.h"
#include "wine/real_input.h"
#include "wine/window_checks.h"

namespace tovrek {
namespace {

using scheduler::ReminderWindow;
using scheduler::RunningTask;
using scheduler::TaskDefinition;
using system::TaskAction;

std::wstring TextLabel(HWND window) { return win::WindowText(::GetDlgItem(window, ReminderWindow::kTextLabel)); }

bool Topmost(HWND window) { return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

TaskDefinition Reminder(const std::string& text, int64_t seconds) {
  return {.action = TaskAction::ShowReminder, .argument = text, .count = seconds};
}

// The settings file the running task keeps its task in, in memory.
struct KeptFile {
  fakes::MemoryFileStore store;
  config::ConfigFile config{L"C:\\test\\配置.ini", store};
};

// A solid green picture, to tell the prepared backdrop on the screen.
win::UniqueBitmap GreenPicture() {
  win::UniqueBitmap picture(::CreateCompatibleBitmap(win::WindowDc(nullptr).get(), 8, 8));
  win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  win::ScopedSelect select(dc.get(), picture.get());
  RECT all{0, 0, 8, 8};
  win::UniqueBrush green(::CreateSolidBrush(RGB(0, 255, 0)));
  ::FillRect(dc.get(), &all, green.get());
  return picture;
}

TEST(ReminderOnTime, TheRealTimersPrepareItHiddenInTheLastSecondsAndShowThatWindowAtTheInstant) {
  system::WinClock clock;
  testing::FakePower power;
  testing::FakeLauncher launcher;
  const win::UniqueBitmap green = GreenPicture();
  KeptFile file;
  testing::UtcZone zone;
  scheduler::RunningTaskServices services{.clock = clock,
                                          .power = power,
                                          .launcher = launcher,
                                          .config = file.config,
                                          .zone = zone,
                                          .background = green.get()};
  RunningTask task(services, {});
  constexpr int64_t kSeconds = 3;
  const ULONGLONG armedAt = ::GetTickCount64();
  task.Arm(Reminder("三点开会", kSeconds), false);
  ASSERT_TRUE(task.Running());
  EXPECT_FALSE(task.Reminder()) << "nothing is made while the count has far to go";

  ASSERT_TRUE(testing::PumpUntil([&] { return task.Reminder() && task.Reminder()->IsOpen(); }, 10000));
  const ULONGLONG preparedAt = ::GetTickCount64();
  ReminderWindow& reminder = *task.Reminder();
  const HWND prepared = reminder.hwnd();
  EXPECT_TRUE(task.Running()) << "made before the instant";
  EXPECT_TRUE(reminder.Prepared());
  EXPECT_FALSE(reminder.Shown());
  EXPECT_FALSE(::IsWindowVisible(prepared));
  EXPECT_EQ(L"三点开会", TextLabel(prepared)) << "the text is in place before it shows";
  // Timers never fire early; the count's last second and a half is the earliest the window is made.
  EXPECT_GE(preparedAt - armedAt, static_cast<ULONGLONG>(kSeconds * 1000 - scheduler::Countdown::kAimWindowMs - 20));

  ASSERT_TRUE(testing::PumpUntil([&] { return reminder.Shown(); }, 10000));
  EXPECT_FALSE(task.Running()) << "shown by the dispatch";
  EXPECT_TRUE(task.CarriedOut());
  EXPECT_EQ(prepared, reminder.hwnd()) << "the prepared window is the one shown";
  EXPECT_FALSE(reminder.Prepared());
  EXPECT_TRUE(Topmost(prepared));
  EXPECT_EQ(L"三点开会", TextLabel(prepared));
  EXPECT_EQ(ReminderWindow::kCloseSeconds, reminder.CloseSecondsLeft());
  EXPECT_TRUE(::KillTimer(prepared, ReminderWindow::kCloseTimer)) << "its count runs from the showing";
  ::SetTimer(prepared, ReminderWindow::kCloseTimer, ReminderWindow::kCloseTickMs, nullptr);
  EXPECT_EQ(RGB(0, 255, 0), testing::PrintedPixel(prepared, 2, 2)) << "the backdrop drawn ahead is the picture";

  // It takes the keys as any reminder does: Escape, typed, closes it.
  ASSERT_TRUE(testing::BringToFront(prepared));
  testing::PressKey(VK_ESCAPE);
  EXPECT_FALSE(reminder.IsOpen());
  EXPECT_FALSE(::IsWindow(prepared));
}

// One tick of the running task's own timer, with the test's clock moved on by `ms` first.
void TickAfter(testing::FakeClock& clock, RunningTask& task, uint64_t ms) {
  clock.Advance(ms);
  testing::Tick(task.hwnd(), RunningTask::kDelayTimer);
}

TEST(ReminderOnTime, WhatIsPreparedGoesWhenTheTaskEndsBeforeItsInstant) {
  struct Row {
    const char* what;
    TaskDefinition task;
    bool prepared;                                // a reminder is made in the last second and a half
    std::function<void(RunningTask&)> beforeDue;  // what ends the task once it is made, or nothing
    bool shownAtDue;
  };
  const Row rows[] = {
      {"carried out", Reminder("开会", 5), true, nullptr, true},
      {"cancelled in its last second", Reminder("开会", 5), true,
       [](RunningTask& t) { t.Cancel(scheduler::CancelPlace::TaskPanel); }, false},
      {"a program to run",
       {.action = TaskAction::RunProgram, .argument = "C:\\a.exe", .count = 5},
       false,
       nullptr,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testing::FakeClock clock;
    testing::FakePower power;
    testing::FakeLauncher launcher;
    KeptFile file;
    testing::UtcZone zone;
    scheduler::RunningTaskServices services{
        .clock = clock, .power = power, .launcher = launcher, .config = file.config, .zone = zone};
    RunningTask task(services, {});
    task.Arm(row.task, false);
    ASSERT_TRUE(task.Running());
    bool sawPrepared = false;  // a hidden reminder while the task ran
    for (int tick = 0; task.Running() && tick < 60; ++tick) {
      TickAfter(clock, task, 1000);
      if (!task.Running() || !task.Reminder() || !task.Reminder()->IsOpen()) continue;
      EXPECT_TRUE(task.Reminder()->Prepared());
      EXPECT_FALSE(task.Reminder()->Shown()) << "never on the screen before its instant";
      if (!sawPrepared && row.beforeDue) row.beforeDue(task);
      sawPrepared = true;
    }
    ASSERT_FALSE(task.Running());
    EXPECT_EQ(row.prepared, sawPrepared);
    const bool open = task.Reminder() && task.Reminder()->IsOpen();
    EXPECT_EQ(row.shownAtDue, open) << "nothing hidden is left behind";
    EXPECT_EQ(row.shownAtDue, open && task.Reminder()->Shown());
    if (open) {
      EXPECT_EQ(L"开会", TextLabel(task.Reminder()->hwnd()));
      // No message has been handled since the dispatch's tick: the window and its text were painted with it.
      EXPECT_TRUE(testing::NothingLeftToPaint(task.Reminder()->hwnd()));
    }
    EXPECT_EQ(row.task.action == TaskAction::RunProgram ? 1u : 0u, launcher.programs.size());
  }
}

TEST(ReminderOnTime, PreparingLeavesAShownReminderAsItIs) {
  ReminderWindow reminder(nullptr, nullptr);
  reminder.Show(L"第一条");
  const HWND shown = reminder.hwnd();
  testing::Tick(shown, ReminderWindow::kCloseTimer);
  reminder.Prepare(L"第二条");
  reminder.DropPrepared();
  EXPECT_EQ(shown, reminder.hwnd());
  EXPECT_TRUE(reminder.Shown());
  EXPECT_FALSE(reminder.Prepared());
  EXPECT_EQ(L"第一条", TextLabel(shown));
  EXPECT_EQ(ReminderWindow::kCloseSeconds - 1, reminder.CloseSecondsLeft());

  // A second reminder while the first is up shows it again, as before.
  reminder.Show(L"第二条");
  EXPECT_EQ(shown, reminder.hwnd());
  EXPECT_EQ(L"第一条", TextLabel(shown));
  EXPECT_EQ(ReminderWindow::kCloseSeconds - 1, reminder.CloseSecondsLeft());
  testing::PumpPending();
}

}  // namespace
}  // namespace tovrek
