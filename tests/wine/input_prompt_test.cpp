// The input prompt InputPrompt, as a real window.
#include "wine/scheduler_windows_fixture.h"

namespace tovrek {
namespace {

using namespace scheduler_window_tests;

// ---------------------------------------------------------------------------------------------------------
// InputPrompt

class InputPromptTest : public ::testing::Test {
 protected:
  // The owner is a real visible window because the tests ask the system whether it is enabled,
  // during the prompt and after it. The system's own STATIC class saves registering one.
  void SetUp() override {
    owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
  }
  void TearDown() override {
    ::DestroyWindow(owner);
    // Drains what the closed windows left in this thread's queue, so the next test does not
    // receive it.
    testing::PumpPending();
  }

  // The open prompt, or null.
  static HWND Prompt() { return ::FindWindowW(InputPrompt::kClassName, nullptr); }
  // Queues what the "user" does once the prompt is open; records what the prompt looked like then.
  void WhenOpen(std::function<void(HWND prompt)> act) {
    // Ask returns only once the prompt is gone, so each test queues its step before calling it.
    // `act` is captured by value because WhenOpen has returned by the time the step runs.
    script.Post([this, act] {
      const HWND prompt = Prompt();
      // With no prompt open, the placeholder text fails the caption check and `act` is skipped, so
      // no step works on a null handle.
      seenCaption = prompt ? win::WindowText(prompt) : L"(no prompt)";
      seenText = prompt ? Text(prompt, InputPrompt::kAnswerBox) : L"(no prompt)";
      // Has to be read here: the owner is enabled again by the time Ask returns.
      ownerEnabledWhileOpen = ::IsWindowEnabled(owner) != FALSE;
      if (prompt) act(prompt);
    });
  }
  // Posted, not sent, so the prompt's own loop handles the click after the step has returned. The
  // message is the one a button sends its parent.
  static void Click(HWND prompt, int id) {
    ::PostMessageW(prompt, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(prompt, id)));
  }

  HWND owner = nullptr;
  testing::ModalScript script;
  std::wstring seenCaption, seenText;
  // Starts as true so that a step that never ran fails the check for a disabled owner.
  bool ownerEnabledWhileOpen = true;
};

TEST_F(InputPromptTest, OkWithAnEmptyBoxAnswersAnEmptyText) {
  WhenOpen([](HWND prompt) { Click(prompt, InputPrompt::kOkButton); });
  const auto answer = InputPrompt::Ask(owner, L"请输入您要打开的网址", nullptr, nullptr);
  // An empty text is still an answer; only closing the prompt gives no value.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(L"", *answer);
  EXPECT_EQ(L"请输入您要打开的网址", seenCaption);
  EXPECT_EQ(L"", seenText);
  EXPECT_FALSE(ownerEnabledWhileOpen);
  EXPECT_TRUE(::IsWindowEnabled(owner));
  EXPECT_EQ(nullptr, Prompt());
}

TEST_F(InputPromptTest, AnswersWhatWasTypedAsItIs) {
  const std::wstring typed[] = {L"www.example.com", L"  带空格的提醒  ", L"http://tovrek.example/页?a=1"};
  for (const std::wstring& text : typed) {
    // The lengths 15, 10 and 27 tell the rows apart in a failure message.
    SCOPED_TRACE(text.size());
    WhenOpen([text](HWND prompt) {
      ::SetDlgItemTextW(prompt, InputPrompt::kAnswerBox, text.c_str());
      Click(prompt, InputPrompt::kOkButton);
    });
    const auto answer = InputPrompt::Ask(owner, L"请输入您要提醒的消息", nullptr, nullptr);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(text, *answer);
    // The box starts empty every time, whatever was typed before.
    EXPECT_EQ(L"", seenText);
  }
}

TEST_F(InputPromptTest, EnterInTheTextBoxPressesOk) {
  WhenOpen([](HWND prompt) {
    const HWND box = ::GetDlgItem(prompt, InputPrompt::kAnswerBox);
    ::SetWindowTextW(box, L"提醒我");
    ::SetFocus(box);
    // Through the prompt's own loop, which lets the dialog manager see the key.
    ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
  });
  const auto answer = InputPrompt::Ask(owner, L"请输入您要提醒的消息", nullptr, nullptr);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(L"提醒我", *answer);
}

TEST_F(InputPromptTest, CloseAndTheCloseBoxAnswerNothing) {
  // A row per way out: "关闭", the close box, Escape typed in the text box.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    // The box is filled first, to show that text already typed is not returned when the prompt is
    // closed.
    WhenOpen([way](HWND prompt) {
      ::SetDlgItemTextW(prompt, InputPrompt::kAnswerBox, L"不要");
      if (way == 0) Click(prompt, InputPrompt::kCloseButton);
      if (way == 1) ::PostMessageW(prompt, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (way == 2) {
        // PressKey names no window, so the prompt must be in front with the focus in its box to
        // receive the key.
        testing::BringToFront(prompt);
        ::SetFocus(::GetDlgItem(prompt, InputPrompt::kAnswerBox));
        testing::PressKey(VK_ESCAPE);
      }
    });
    const auto answer = InputPrompt::Ask(owner, L"请输入您要打开的网址", nullptr, nullptr);
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(::IsWindowEnabled(owner));
    EXPECT_EQ(nullptr, Prompt());
  }
}

TEST_F(InputPromptTest, IsAFixedCentredSkinnedWindowOfItsSize) {
  // Measured inside the step, while the window exists, and checked after Ask has returned.
  struct Seen {
    DWORD style = 0;
    RECT client{};
    UINT dpi = 0;
    int skin = 0;
    std::wstring ok, close;
    bool centred = false;
  } seen;
  WhenOpen([&seen](HWND prompt) {
    seen.style = static_cast<DWORD>(::GetWindowLongPtrW(prompt, GWL_STYLE));
    ::GetClientRect(prompt, &seen.client);
    seen.dpi = win::DpiOf(prompt);
    seen.skin = win::SkinStyleOf(prompt);
    seen.ok = Text(prompt, InputPrompt::kOkButton);
    seen.close = Text(prompt, InputPrompt::kCloseButton);
    RECT frame{};
    ::GetWindowRect(prompt, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(prompt, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The sum of two opposite edges is twice the centre, so a difference of 2 allows one pixel off
    // centre. A work area from 0 to 1920 and a frame from 700 to 1221 give 1920 and 1921, which
    // passes.
    seen.centred = std::abs((monitor.rcWork.left + monitor.rcWork.right) - (frame.left + frame.right)) <= 2 &&
                   std::abs((monitor.rcWork.top + monitor.rcWork.bottom) - (frame.top + frame.bottom)) <= 2;
    Click(prompt, InputPrompt::kCloseButton);
  });
  InputPrompt::Ask(nullptr, L"标题", nullptr, nullptr);  // no owner at all is allowed too
  EXPECT_TRUE(seen.style & WS_SYSMENU);
  EXPECT_FALSE(seen.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  // 5835 x 1260 twips.
  const SIZE client = testing::WrittenOutAt(seen.dpi, {389, 84}, {584, 126});
  // At 96 DPI a pixel is 15 twips: 5835 / 15 = 389 and 1260 / 15 = 84. The second pair is one and
  // a half times that, with 583.5 rounded up to 584. A client rectangle starts at 0, so its right
  // and bottom are its size.
  EXPECT_EQ(client.cx, seen.client.right);
  EXPECT_EQ(client.cy, seen.client.bottom);
  EXPECT_EQ(static_cast<int>(win::SkinStyle::Other), seen.skin);
  EXPECT_EQ(L"确定", seen.ok);
  EXPECT_EQ(L"关闭", seen.close);
  EXPECT_TRUE(seen.centred);
}

TEST_F(InputPromptTest, OtherWindowsKeepRunningWhileItIsOpen) {
  // The warning window's own timer ticks inside the prompt's loop.
  WarningWindow shut(nullptr, nullptr, [] {});
  shut.Show(L"关闭计算机");
  const HWND warning = shut.hwnd();
  // No real count is negative, so -1 shows that the inner step never ran.
  int countWhileOpen = -1;
  WhenOpen([&](HWND prompt) {
    ::PostMessageW(warning, WM_TIMER, SelfClosingWindow::kCloseTimer, 0);
    // A second step, so that the tick posted above is handled before the count is read. `prompt`
    // is copied because the outer step's parameter is gone by then.
    script.Post([&, prompt] {
      countWhileOpen = shut.CloseSecondsLeft();
      Click(prompt, InputPrompt::kCloseButton);
    });
  });
  InputPrompt::Ask(owner, L"请输入您要提醒的消息", nullptr, nullptr);
  EXPECT_EQ(9, countWhileOpen);
}

TEST_F(InputPromptTest, AQuitMessageEndsThePromptAndIsPassedOn) {
  WhenOpen([](HWND) { ::PostQuitMessage(7); });
  const auto answer = InputPrompt::Ask(owner, L"请输入您要打开的网址", nullptr, nullptr);
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(nullptr, Prompt());
  EXPECT_TRUE(::IsWindowEnabled(owner));
  MSG message{};
  // The prompt's loop takes the quit message off the queue, so it has to post it again with the
  // same exit code for the loop outside to end too. Removing it here keeps it out of later
  // pumping.
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7u, message.wParam);
}

}  // namespace
}  // namespace tovrek
