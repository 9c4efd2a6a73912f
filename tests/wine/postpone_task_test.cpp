// The running task behind "推迟10分钟" and "10分钟后再提醒", with its real one-second timer and real clicks, and
// the wake timer that follows the task's instant (through a recording fake, and once for real).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "memory_file_store.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/running_task.h"
#include "scheduler/warning_window_win.h"
#include "system/wake_timer_win.h"
#include "win/controls.h"
#include "wine/fakes.h"
#include "wine/real_input.h"

namespace tovrek {
namespace {

using scheduler::RunningTask;
using scheduler::SelfClosingWindow;
using scheduler::TaskDefinition;
using system::TaskAction;

// Runs a RunningTask on a fake clock, power, launcher and wake timer with settings kept in memory,
// while its windows, one-second timer and clicks are real. A test arms the task, moves the fake
// clock on, then pumps messages until the task's next real tick has shown the expected window. It
// then reads the due instant, the Due setting and the wake timer's recorded calls. The last test
// uses no task: it drives the system's waitable timer by the real clock.
HWND Item(HWND window, int id) { return ::GetDlgItem(window, id); }

// Builds services from the members above it, so those must stay declared first. Each test, or
// table row, makes its own rig and declares the RunningTask after it, so the task is destroyed
// before what it uses and the recorded calls start empty.
struct TaskRig {
  testing::FakeClock clock;
  testing::FakePower power;
  testing::FakeLauncher launcher;
  testing::FakeWakeTimer wake;
  fakes::MemoryFileStore store;
  config::ConfigFile config{L"C:\\test\\配置.ini", store};
  testing::UtcZone zone;
  scheduler::RunningTaskServices services{
      .clock = clock, .power = power, .launcher = launcher, .config = config, .zone = zone, .wakeTimer = &wake};
  explicit TaskRig(bool wakeForTask) { config.WriteSetting("FormSet", "WakeForTask", wakeForTask ? "1" : "0"); }
  std::string KeptDue() const { return config.ReadSetting("Task", "Due", "(none)"); }
  // The clock moves on by `ms`; the running task's own timer then ticks (waited for, not sent).
  void PassThenTick(uint64_t ms, const std::function<bool()>& until) {
    // The clock jumps at once, but the task sees it only at its next tick, up to about a second
    // away in real time; 3 s leaves room for that.
    clock.Advance(ms);
    EXPECT_TRUE(testing::PumpUntil(until, 3000));
  }
};

std::string SetAt(int64_t utcMs) { return "set:" + std::to_string(utcMs); }

TEST(PostponeRunningTask, TheWarningsButtonMovesTheShutdownTenMinutesOnWithItsWakeTimer) {
  TaskRig rig(/*wakeForTask=*/true);
  RunningTask task(rig.services, {});
  const int64_t armedAt = rig.clock.UtcMs();
  task.Arm({.action = TaskAction::ShutDown, .count = 90}, /*warningOn=*/true);
  // Armed at 10:00:00 with a count of 90 seconds, the task is due at 10:01:30 and the wake timer
  // is set for 10:00:30.
  const int64_t due = armedAt + 90'000;
  ASSERT_EQ(due, task.DueUtcMs());
  EXPECT_EQ((std::vector<std::string>{SetAt(due - 60'000)}), rig.wake.calls) << "a minute before its instant";
  EXPECT_EQ("2011-01-03T10:01:30Z", rig.KeptDue());

  // 60.5 s on, the next tick of the real timer opens the warning.
  rig.PassThenTick(60'500, [&] { return task.Warning() && task.Warning()->Shown(); });
  ASSERT_TRUE(task.Warning() && task.Warning()->Shown());
  const HWND warning = task.Warning()->hwnd();
  testing::Click(Item(warning, SelfClosingWindow::kPostponeButton));
  EXPECT_FALSE(::IsWindow(warning)) << "the warning closes";
  EXPECT_TRUE(task.Running());
  // The ten minutes are added to the old instant, 10:01:30, and not to the moment of the click,
  // 10:01:00.5.
  EXPECT_EQ(due + 600'000, task.DueUtcMs());
  EXPECT_EQ("2011-01-03T10:11:30Z", rig.KeptDue()) << "kept over a restart";
  EXPECT_EQ((std::vector<std::string>{SetAt(due - 60'000), SetAt(due + 600'000 - 60'000)}), rig.wake.calls);
  // 60.5 of the 90 seconds have passed, so 29.5 + 600 = 629.5 remain, reported as 630.
  EXPECT_EQ(630, task.SecondsLeft().value_or(0));

  // Past the old instant (and a tick or two of the real timer) nothing happens; the warning comes again 30 s
  // before the new one.
  rig.clock.Advance(30'000);
  // The condition is never true, so this pumps for the full 2.2 s and lets real ticks run with the
  // clock at 10:01:30.5, just past the old instant.
  testing::PumpUntil([] { return false; }, 2200);
  EXPECT_TRUE(rig.power.calls.empty());
  EXPECT_TRUE(task.Running());
  EXPECT_FALSE(task.Warning() && task.Warning()->IsOpen());
  // Moves the clock to 10:11:00.5, 29.5 s before the new instant and so inside the warning's last
  // 30 s.
  rig.PassThenTick(570'000, [&] { return task.Warning() && task.Warning()->Shown(); });
  EXPECT_TRUE(task.Warning() && task.Warning()->Shown());
  EXPECT_TRUE(rig.power.calls.empty());

  task.Cancel(scheduler::CancelPlace::TaskPanel);
  EXPECT_EQ("cancel", rig.wake.calls.back()) << "cancelled with the task";
  EXPECT_EQ("(none)", rig.KeptDue());
}

TEST(PostponeRunningTask, TheWakeTimerFollowsTheInstantOnlyWhenTheSettingIsOn) {
  struct Row {
    const char* name;
    bool wakeForTask;
    TaskDefinition task;
    std::vector<std::string> afterArm;  // the calls at arming, then after a postponement of 5 and the cancel
    std::vector<std::string> afterAll;
  };
  const int64_t at = scheduler::SecondsFromCivil({2011, 1, 3, 10, 0, 0}) * 1000;
  const TaskDefinition clockTime{.action = TaskAction::Restart, .clockTime = true, .targetTime = "12:00:00"};
  // Due 30 s after arming, so a minute before would already be past and the wake timer is set for
  // the instant itself. After Postpone(5) it is due at 330 s, and the usual minute before, 270 s,
  // lies ahead again.
  const TaskDefinition daily{
      .action = TaskAction::ShowReminder, .argument = "x", .clockTime = true, .targetTime = "10:00:30", .daily = true};
  const TaskDefinition delay{.action = TaskAction::OpenAddress, .argument = "https://example.com", .count = 600};
  const int64_t noon = at + 2 * 3'600'000;
  // With the setting off, arming, postponing and cancelling the task each cancel the wake timer,
  // hence three cancels and no set.
  const Row rows[] = {
      {"a time of day",
       true,
       clockTime,
       {SetAt(noon - 60'000)},
       {SetAt(noon - 60'000), SetAt(noon + 300'000 - 60'000), "cancel"}},
      {"a repeating one, due in 30 s: at its instant",
       true,
       daily,
       {SetAt(at + 30'000)},
       {SetAt(at + 30'000), SetAt(at + 330'000 - 60'000), "cancel"}},
      {"a delay", true, delay, {SetAt(at + 540'000)}, {SetAt(at + 540'000), SetAt(at + 840'000), "cancel"}},
      {"the setting off", false, clockTime, {"cancel"}, {"cancel", "cancel", "cancel"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TaskRig rig(row.wakeForTask);
    RunningTask task(rig.services, {});
    task.Arm(row.task, true);
    EXPECT_EQ(row.afterArm, rig.wake.calls);
    testing::PumpUntilQuiet(100, 1200);  // a tick or so of the real timer: the instant stands, so does the timer
    EXPECT_EQ(row.afterArm, rig.wake.calls);
    EXPECT_TRUE(task.Postpone(5));
    task.Cancel(scheduler::CancelPlace::TaskPanel);
    EXPECT_FALSE(task.Postpone(5)) << "nothing runs";
    EXPECT_EQ(row.afterAll, rig.wake.calls);
  }
}

TEST(PostponeRunningTask, ASettingChangedMeanwhileSetsOrCancelsTheRunningTasksWakeTimer) {
  TaskRig rig(/*wakeForTask=*/false);
  RunningTask task(rig.services, {});
  task.FollowWakeSetting();  // no task: nothing to do
  EXPECT_TRUE(rig.wake.calls.empty());
  task.Arm({.action = TaskAction::ShutDown, .count = 600}, true);
  const int64_t wakeAt = task.DueUtcMs() - 60'000;
  rig.config.WriteSetting("FormSet", "WakeForTask", "1");
  task.FollowWakeSetting();
  rig.config.WriteSetting("FormSet", "WakeForTask", "0");
  task.FollowWakeSetting();
  // FollowWakeSetting is called after each write, and the three recorded calls come from arming
  // with the setting off, turning it on and turning it off.
  EXPECT_EQ((std::vector<std::string>{"cancel", SetAt(wakeAt), "cancel"}), rig.wake.calls);
  task.Cancel(scheduler::CancelPlace::TaskPanel);
}

TEST(PostponeRunningTask, TheRemindersButtonShowsItAgainTenMinutesLater) {
  struct Row {
    const char* name;
    TaskDefinition task;
    const char* keptAfter;  // the kept instant after the press (10:00:03 + 10 min), then after its second showing
    const char* keptAtEnd;
  };
  // Both rows are due at 10:00:02 and both are shown again at 10:10:03. The one-off then keeps
  // nothing, while the daily one returns to its own time on the next day, so the postponement does
  // not shift its schedule.
  const Row rows[] = {
      {"one-off",
       {.action = TaskAction::ShowReminder, .argument = "喝水", .count = 2},
       "2011-01-03T10:10:03Z",
       "(none)"},
      {"daily: this time only",
       {.action = TaskAction::ShowReminder,
        .argument = "喝水",
        .clockTime = true,
        .targetTime = "10:00:02",
        .daily = true},
       "2011-01-03T10:10:03Z",
       "2011-01-04T10:00:02Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TaskRig rig(true);
    RunningTask task(rig.services, {});
    task.Arm(row.task, false);
    rig.PassThenTick(2'000, [&] { return task.Reminder() && task.Reminder()->Shown(); });
    ASSERT_TRUE(task.Reminder() && task.Reminder()->Shown());
    rig.clock.Advance(1'000);  // the user reads it for a second
    const HWND shown = task.Reminder()->hwnd();
    testing::Click(Item(shown, SelfClosingWindow::kRemindAgainButton));
    EXPECT_FALSE(::IsWindow(shown));
    ASSERT_TRUE(task.Running());
    // Here the ten minutes count from the click at 10:00:03, not from the instant 10:00:02 at
    // which the reminder was due.
    EXPECT_EQ(row.keptAfter, rig.KeptDue());
    EXPECT_EQ(SetAt(*scheduler::ParseUtcText(row.keptAfter) * 1000 - 60'000), rig.wake.calls.back());
    rig.PassThenTick(600'000, [&] { return task.Reminder() && task.Reminder()->Shown(); });
    ASSERT_TRUE(task.Reminder() && task.Reminder()->Shown()) << "ten minutes later it shows again";
    EXPECT_EQ(L"喝水", win::WindowText(Item(task.Reminder()->hwnd(), SelfClosingWindow::kTextLabel)));
    EXPECT_EQ(row.keptAtEnd, rig.KeptDue());
    ::SendMessageW(task.Reminder()->hwnd(), WM_CLOSE, 0, 0);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The system's own waitable timer, once for real.

TEST(WinWakeTimer, ASetTimerFallsDueAtItsInstantAndACancelledOneNever) {
  EXPECT_EQ(116'444'736'000'000'000, system::AbsoluteDueTime(0).QuadPart) << "1970 in 100-ns units since 1601";
  EXPECT_EQ(116'444'736'000'000'000 + 10'000, system::AbsoluteDueTime(1).QuadPart);

  system::WinWakeTimer timer;
  EXPECT_EQ(nullptr, timer.Handle());
  timer.Cancel();  // none set yet: nothing happens
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  // FILETIME counts 100-ns units since 1601: dividing by 10'000 gives milliseconds, and the
  // subtraction moves the start to 1970, the form that Set takes.
  const int64_t nowMs =
      static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) / 10'000) -
      11'644'473'600'000;

  ASSERT_TRUE(timer.Set(nowMs + 400));
  ASSERT_NE(nullptr, timer.Handle());
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(timer.Handle(), 100)) << "not before its instant";
  const ULONGLONG before = ::GetTickCount64();
  EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(timer.Handle(), 3000));
  EXPECT_LE(::GetTickCount64() - before, 1500u);

  ASSERT_TRUE(timer.Set(nowMs + 2'000'000));  // set again: no longer signalled, and moved on
  // A zero timeout only reads the state: had the first instant's signal survived the second Set,
  // this would return WAIT_OBJECT_0.
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(timer.Handle(), 0));
  ASSERT_TRUE(timer.Set(nowMs + 600));
  timer.Cancel();
  // Waits 1.5 s, well beyond the 600 ms mark, so a timer still running would have fired in this
  // time.
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(timer.Handle(), 1500)) << "cancelled: never due";
}

}  // namespace
}  // namespace tovrek
