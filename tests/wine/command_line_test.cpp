// The command line carried out by the running program: the same definition, refusals and countdown as "执行",
// and the request handed over from a second start through the main window.
#include "main_window_fixture.h"

#include <string>
#include <vector>

#include "app/command_channel.h"
#include "app/command_line.h"
#include "app/single_instance_win.h"
#include "system/task_actions.h"
#include "win/text.h"

namespace tovrek::testing {
namespace {

using app::Answer;
using app::ExitCode;

class CommandLineTest : public MainWindowTest {
 protected:
  Answer CarryOut(std::vector<std::string> arguments) { return app_->CarryOut(arguments); }
  const scheduler::TaskDefinition& Armed() const { return app_->Task().Task(); }
};

TEST_F(CommandLineTest, ALineArmsAsExecuteDoesWithThePanelsInputsSetAsTyped) {
  struct Row {
    std::vector<std::string> line;
    system::TaskAction action;
    std::wstring argument;
    int64_t count;
    std::string answer;
  };
  // The clock reads 10:00:00.
  const Row rows[] = {
      {{"/remind", "测试", "/in", "1"},
       system::TaskAction::ShowReminder,
       L"测试",
       60,
       "消息提醒 10:01:00 还有 1分00秒"},
      // Each start takes up the task the last one kept, and the new task replaces it.
      {{"/shutdown", "/at", "10:30"},
       system::TaskAction::ShutDown,
       L"",
       1800,
       "关闭计算机 10:30:00 还有 30分00秒（已取代原任务：消息提醒 10:01:00）"},
      {{"-RUN", "C:\\tools\\a b.exe", "-at", "9:00:05", "-tomorrow"},
       system::TaskAction::RunProgram,
       L"C:\\tools\\a b.exe",
       86400 - 3595,
       "打开程序 09:00:05 还有 23小时00分05秒（已取代原任务：关闭计算机 10:30:00）"},
      {{"/open", "www.example.com", "/in", "2.5"},
       system::TaskAction::OpenAddress,
       L"www.example.com",
       150,
       "打开网页 10:02:30 还有 2分30秒（已取代原任务：打开程序 09:00:05）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    Load();
    const Answer answer = CarryOut(row.line);
    EXPECT_EQ(answer.code, ExitCode::Done);
    EXPECT_EQ(answer.text, row.answer);
    ASSERT_TRUE(TaskRunning());
    EXPECT_EQ(Armed().action, row.action);
    EXPECT_EQ(win::Widen(Armed().argument), row.argument);
    EXPECT_EQ(Armed().count, row.count);
    // As after "执行": the panel has gone, the command reads "取消任务", no box was shown.
    EXPECT_FALSE(Visible(panel_ids::kTaskPanel));
    EXPECT_EQ(Text(ids::kTaskToggle), L"取消任务");
    EXPECT_EQ(Text(panel_ids::kActionList), win::Widen(system::InfoOf(row.action).caption));
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(promptCaptions_.empty());
    EXPECT_TRUE(dialogs_.filters.empty());
  }
}

TEST_F(CommandLineTest, DailyTicksEveryDayAndTheTaskComesBackTheNextDay) {
  Load();  // 10:00:00
  const Answer answer = CarryOut({"/shutdown", "/at", "10:00:30", "/daily", "/hide"});
  EXPECT_EQ(answer, (Answer{ExitCode::Done, "关闭计算机 周一 10:00:30 还有 0分30秒"}));
  ASSERT_TRUE(TaskRunning());
  EXPECT_TRUE(Armed().daily);
  EXPECT_TRUE(Checked(panel_ids::kDailyBox));
  for (int second = 0; second < 29; ++second) Second(kClockTimeTimer);
  EXPECT_TRUE(power_.calls.empty()) << "not before 10:00:30";
  Second(kClockTimeTimer);
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:12"})) << "carried out at its instant";
  ASSERT_TRUE(TaskRunning()) << "armed again for the next day";
  EXPECT_EQ(Armed().count, 86400);
}

TEST_F(CommandLineTest, TheInputsAreSavedOnCloseAsTypedOnes) {
  Load();
  ASSERT_EQ(CarryOut({"/logoff", "/in", "7"}).code, ExitCode::Done);
  EXPECT_TRUE(Checked(panel_ids::kDelayOption));
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"7");
  dialogs_.answers = {IDYES};
  ::SendMessageW(MainHwnd(), WM_CLOSE, 0, 0);
  EXPECT_NE(std::string::npos, ConfigBytes().value_or("").find("TxtMm=7\r\n"));
  EXPECT_NE(std::string::npos, ConfigBytes().value_or("").find("Opt2=True\r\n"));
}

TEST_F(CommandLineTest, ARefusedLineArmsNothingLeavesTheRunningTaskAndSaysWhyInTheWindowsWords) {
  Load();
  ASSERT_EQ(CarryOut({"/remind", "first", "/in", "5"}).code, ExitCode::Done);
  struct Row {
    std::vector<std::string> line;
    std::string text;
  };
  const Row rows[] = {
      {{"/shutdown", "/in", "500"}, "请输入一个1到300以内的数字！"},
      {{"/shutdown", "/in", "abc"}, "请输入一个1到300以内的数字！"},
      {{"/restart", "/at", "09:59"}, "您设置的时间已过,请重新设置时间"},
      {{"/bogus"}, "未知的参数：/bogus"},
      {{"/shutdown"}, "任务 /shutdown 需要一个时间（/at 或 /in）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const Answer answer = CarryOut(row.line);
    EXPECT_EQ(answer.code, ExitCode::Refused);
    EXPECT_EQ(answer.text, row.text);
    ASSERT_TRUE(TaskRunning());
    EXPECT_EQ(Armed().argument, "first");
    EXPECT_EQ(Armed().count, 300);
  }
  EXPECT_TRUE(dialogs_.messages.empty()) << "a command's refusal shows no box";

  // The window's own refusals still show their boxes.
  Command(ids::kTaskToggle);  // cancels
  Command(ids::kTaskToggle);
  Command(panel_ids::kArm);  // the inputs as the refused lines left them: 09:59 today
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, L"您设置的时间已过,请重新设置时间  ");
}

TEST_F(CommandLineTest, StatusCancelAndANewTaskReplacingTheRunningOne) {
  Load();
  EXPECT_EQ(CarryOut({"/status"}), (Answer{ExitCode::NothingToDo, "没有正在执行的任务"}));
  EXPECT_EQ(CarryOut({"/cancel"}), (Answer{ExitCode::NothingToDo, "没有正在执行的任务"}));

  ASSERT_EQ(CarryOut({"/remind", "a", "/in", "1"}).code, ExitCode::Done);
  for (int second = 0; second < 5; ++second) Second(kDelayTimer);
  const Answer status = CarryOut({"/STATUS"});
  EXPECT_EQ(status.code, ExitCode::Done);
  EXPECT_EQ(status.text, "消息提醒 10:01:00 还有 0分55秒");  // as the countdown line shows it

  // A new task replaces the running one, with or without /cancel.
  ASSERT_EQ(CarryOut({"/shutdown", "/in", "3"}).code, ExitCode::Done);
  EXPECT_EQ(Armed().action, system::TaskAction::ShutDown);
  ASSERT_EQ(CarryOut({"/cancel", "/restart", "/in", "4"}).code, ExitCode::Done);
  EXPECT_EQ(Armed().action, system::TaskAction::Restart);
  EXPECT_EQ(Armed().count, 240);

  EXPECT_EQ(CarryOut({"/cancel"}), (Answer{ExitCode::Done, "已取消任务"}));
  EXPECT_FALSE(TaskRunning());
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  EXPECT_TRUE(power_.calls.empty());
}

TEST_F(CommandLineTest, ARequestHandedToTheMainWindowIsAnsweredAndAMalformedOneRefused) {
  Load();
  const std::vector<std::string> line = {"/remind", "交接", "/in", "1"};
  const std::optional<Answer> answer = app::HandOver(line, ::GetCurrentProcessId(), 2000);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->code, ExitCode::Done);
  EXPECT_EQ(answer->text, "消息提醒 10:01:00 还有 1分00秒");
  ASSERT_TRUE(TaskRunning());
  EXPECT_EQ(Armed().argument, "交接");

  // Not a request of ours: a wrong tag, a payload cut short, an unpaired surrogate.
  const std::u16string cut = u"\xF7C1/cancel";  // the argument lacks its end
  const std::u16string surrogate = std::u16string(u"\xF7C1/remind") + u'\0' + u"\xD800" + u'\0';
  struct Row {
    ULONG_PTR tag;
    const std::u16string* payload;
  };
  const std::u16string good = std::u16string(u"\xF7C1/cancel") + u'\0';
  const Row rows[] = {{0x1234, &good}, {app::kRequestTag, &cut}, {app::kRequestTag, &surrogate}};
  for (const Row& row : rows) {
    COPYDATASTRUCT data{row.tag, static_cast<DWORD>(row.payload->size() * sizeof(char16_t)),
                        const_cast<char16_t*>(row.payload->data())};
    EXPECT_EQ(FALSE, ::SendMessageW(MainHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
    EXPECT_TRUE(TaskRunning()) << "nothing was cancelled";
  }
  // The well-formed one, with no reply window: carried out, the answer goes nowhere.
  COPYDATASTRUCT data{app::kRequestTag, static_cast<DWORD>(good.size() * sizeof(char16_t)),
                      const_cast<char16_t*>(good.data())};
  EXPECT_EQ(TRUE, ::SendMessageW(MainHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_FALSE(TaskRunning());
}

// Reply windows of the kind a start with a command makes, recording what they are told. The first one, when its
// answer comes, hands in a second request at once: the program is still inside its call that sends that answer,
// as it is inside any call to another process (the tray icon's among them) while it carries a request out.
struct NestedRequests {
  HWND main = nullptr;
  HWND first = nullptr;
  HWND second = nullptr;
  std::u16string secondRequest;
  std::vector<std::string> events;
};
NestedRequests* nested = nullptr;

LRESULT CALLBACK RecordingReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA || !nested) return ::DefWindowProcW(window, message, wParam, lParam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  const std::optional<Answer> answer = app::DecodeAnswer(data->lpData, data->cbData);
  const bool first = window == nested->first;
  nested->events.push_back((first ? "first: " : "second: ") + (answer ? answer->text : "?"));
  if (first) {
    COPYDATASTRUCT request{app::kRequestTag, static_cast<DWORD>(nested->secondRequest.size() * sizeof(char16_t)),
                           nested->secondRequest.data()};
    const LRESULT taken = ::SendMessageW(nested->main, WM_COPYDATA, reinterpret_cast<WPARAM>(nested->second),
                                         reinterpret_cast<LPARAM>(&request));
    nested->events.push_back(taken ? "second taken" : "second not taken");
    nested->events.push_back("first's answer read");
  }
  return TRUE;
}

HWND RecordingReplyWindow() {
  WNDCLASSEXW replyClass{};
  replyClass.cbSize = sizeof replyClass;
  replyClass.lpfnWndProc = ::DefWindowProcW;
  replyClass.hInstance = ::GetModuleHandleW(nullptr);
  replyClass.lpszClassName = L"Tovrek2010.CommandReply";
  ::RegisterClassExW(&replyClass);  // made already when a hand-over ran in this process
  HWND window = ::CreateWindowExW(0, replyClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  replyClass.hInstance, nullptr);
  ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingReplyProc));
  return window;
}

TEST_F(CommandLineTest, ARequestThatComesWhileOneIsAnsweredWaitsItsTurnAndEachAnswerIsItsOwn) {
  Load();  // 10:00:00
  NestedRequests requests;
  requests.main = MainHwnd();
  requests.first = RecordingReplyWindow();
  requests.second = RecordingReplyWindow();
  requests.secondRequest = *app::EncodeRequest(std::vector<std::string>{"/remind", "乙", "/in", "9"});
  nested = &requests;
  std::u16string firstRequest = *app::EncodeRequest(std::vector<std::string>{"/remind", "甲", "/in", "7"});
  COPYDATASTRUCT data{app::kRequestTag, static_cast<DWORD>(firstRequest.size() * sizeof(char16_t)),
                      firstRequest.data()};
  EXPECT_EQ(TRUE, ::SendMessageW(MainHwnd(), WM_COPYDATA, reinterpret_cast<WPARAM>(requests.first),
                                 reinterpret_cast<LPARAM>(&data)));
  nested = nullptr;
  ::DestroyWindow(requests.first);
  ::DestroyWindow(requests.second);
  EXPECT_EQ(requests.events, (std::vector<std::string>{
                                 "first: 消息提醒 10:07:00 还有 7分00秒",
                                 "second taken",
                                 "first's answer read",
                                 "second: 消息提醒 10:09:00 还有 9分00秒（已取代原任务：消息提醒 10:07:00）",
                             }));
  ASSERT_TRUE(TaskRunning());
  EXPECT_EQ(Armed().argument, "乙");
}

TEST_F(CommandLineTest, AHandOverGoesOnlyToTheMainWindowOfTheProcessNamed) {
  Load();
  // Another process that runs, with no window: this process's main window is not its.
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  std::wstring line = std::wstring(L"\"") + system + L"\\cmd.exe\" /c exit";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION other{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                               &startup, &other));
  EXPECT_EQ(app::MainWindowOf(other.dwProcessId), nullptr);
  EXPECT_EQ(app::MainWindowOf(::GetCurrentProcessId()), MainHwnd());
  const std::vector<std::string> arm = {"/remind", "别处", "/in", "1"};
  EXPECT_EQ(app::HandOver(arm, other.dwProcessId, 300), std::nullopt);
  EXPECT_FALSE(TaskRunning()) << "this process's main window took nothing";
  // A process that has ended is not waited for.
  ::TerminateProcess(other.hProcess, 0);
  ::WaitForSingleObject(other.hProcess, 5000);
  const ULONGLONG before = ::GetTickCount64();
  EXPECT_EQ(app::HandOver(arm, other.dwProcessId, 3000), std::nullopt);
  EXPECT_LT(::GetTickCount64() - before, 1000u);
  ::CloseHandle(other.hThread);
  ::CloseHandle(other.hProcess);
  EXPECT_FALSE(TaskRunning());
}

}  // namespace
}  // namespace tovrek::testing
