// Condition tasks against the machine itself: the system's last-input time with real mouse moves and without,
// and a real helper program's end, through the program's own probes and its real timer.
#include "main_window_fixture.h"

#include <string>
#include <vector>

#include "real_input.h"
#include "scheduler/reminder_window_win.h"
#include "win/text.h"

namespace tovrek::testing {
namespace {

using app::ExitCode;

class ConditionRealTest : public MainWindowTest {
 protected:
  bool ReminderShown() { return app_->Task().Reminder() && app_->Task().Reminder()->IsOpen(); }
};

TEST_F(ConditionRealTest, IdleWithoutInputFiresAndRealMouseMovesHoldItOff) {
  // The machine's own probes, with a minute of the rule a second and a half long: a short real wait.
  system::WinConditionProbes probes;
  probes_ = &probes;
  idleMinuteMs_ = 1500;
  Load();
  ASSERT_TRUE(BringToFront(MainHwnd()));
  MoveMouseTo(CentreOf(MainHwnd()));
  ASSERT_EQ(app_->CarryOut(std::vector<std::string>{"/remind", "没有人", "/idle", "1"}).code, ExitCode::Done);
  // Four seconds of real mouse moves, each well within the short minute: it never holds.
  const POINT centre = CentreOf(MainHwnd());
  for (int move = 0; move < 16; ++move) {
    MoveMouseTo({centre.x + (move % 2 ? 40 : -40), centre.y + (move % 3) * 10});
    const ULONGLONG until = ::GetTickCount64() + 250;
    while (::GetTickCount64() < until) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      PumpPending();
    }
    ASSERT_FALSE(ReminderShown()) << "after move " << move;
  }
  EXPECT_TRUE(app_->Task().Awaiting());
  // Then no input: a reading of the real timer finds the (short) minute passed and the reminder shows.
  EXPECT_TRUE(PumpUntil([this] { return ReminderShown(); }, 8000));
  EXPECT_FALSE(TaskRunning());
}

TEST_F(ConditionRealTest, AHelperProgramsEndFiresTheTask) {
  system::WinConditionProbes probes;
  probes_ = &probes;
  // A short-lived program of a name nothing else has: the system's ping, copied, pinging itself three times.
  wchar_t systemFolder[MAX_PATH]{};
  ::GetSystemDirectoryW(systemFolder, MAX_PATH);
  const std::wstring name = L"tovrek_short_" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
  const std::filesystem::path helper = folder_ / name;
  ASSERT_TRUE(::CopyFileW((std::wstring(systemFolder) + L"\\ping.exe").c_str(), helper.c_str(), FALSE));
  Load();
  std::wstring line = L"\"" + helper.native() + L"\" -n 3 127.0.0.1";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &started));
  win::UniqueHandleKernel process(started.hProcess);
  win::UniqueHandleKernel thread(started.hThread);
  const app::Answer answer =
      app_->CarryOut(std::vector<std::string>{"/remind", "结束了", "/afterexit", win::Narrow(name)});
  ASSERT_EQ(answer.code, ExitCode::Done) << answer.text;
  EXPECT_EQ(answer.text, "消息提醒 等待：程序结束 " + win::Narrow(name) + " (1 个进程)");
  EXPECT_EQ(::WaitForSingleObject(process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it still runs";
  ASSERT_TRUE(PumpUntil([this] { return ReminderShown(); }, 20000));
  EXPECT_EQ(::WaitForSingleObject(process.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "fired at its end";
  EXPECT_FALSE(TaskRunning());
}

}  // namespace
}  // namespace tovrek::testing
