// The warning window WarningWindow, the reminder window ReminderWindow and the input prompt InputPrompt, as real
// windows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "win/skin.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/window_dc.h"
#include "wine/fakes.h"
#include "wine/window_checks.h"
#include "wine/modal_script.h"
#include "wine/real_input.h"

namespace tovrek {
namespace {

using scheduler::InputPrompt;
using scheduler::ReminderWindow;
using scheduler::SelfClosingWindow;
using scheduler::WarningWindow;
using testing::Tick;

constexpr wchar_t kSelfClosePrefix[] = L"本窗口10秒后自动关闭    ";

std::wstring Text(HWND window, int id) { return win::WindowText(::GetDlgItem(window, id)); }

// Presses Enter in `window` the way the program's message loop does: through IsDialogMessage on the root.
bool PressEnter(HWND window) {
  HWND target = ::GetFocus();
  if (!target || ::GetAncestor(target, GA_ROOT) != window) target = window;
  MSG message{target, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  return ::IsDialogMessageW(::GetAncestor(target, GA_ROOT), &message) != FALSE;
}

// A solid red picture, so a test can see the background behind the controls.
win::UniqueBitmap RedPicture() {
  win::UniqueBitmap picture(::CreateCompatibleBitmap(win::WindowDc(nullptr).get(), 8, 8));
  win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  win::ScopedSelect select(dc.get(), picture.get());
  RECT all{0, 0, 8, 8};
  win::UniqueBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
  ::FillRect(dc.get(), &all, red.get());
  return picture;
}

// ---------------------------------------------------------------------------------------------------------
// WarningWindow and ReminderWindow

class WarningWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::PumpPending(); }
  int cancels = 0;
  WarningWindow shut{nullptr, nullptr, [this] { ++cancels; }};
  ReminderWindow tx{nullptr, nullptr};
};

TEST_F(WarningWindowTest, WarningNamesThePowerActionAndStartsItsCount) {
  const wchar_t* const actions[] = {L"关闭计算机", L"重启计算机", L"注销计算机"};
  for (const wchar_t* action : actions) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(&action - &actions[0]));
    shut.Show(action);
    ASSERT_TRUE(shut.IsOpen());
    const HWND window = shut.hwnd();
    EXPECT_EQ(std::wstring(L"您的计算机将在30秒后") + action, Text(window, WarningWindow::kTextLabel));
    EXPECT_EQ(L"", Text(window, WarningWindow::kCountdownLabel));
    EXPECT_EQ(L"任务提醒", win::WindowText(window));
    EXPECT_EQ(L"取消任务", Text(window, WarningWindow::kCancelTaskButton));
    EXPECT_EQ(L"关闭", Text(window, WarningWindow::kCloseButton));
    EXPECT_EQ(10, shut.CloseSecondsLeft());
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(static_cast<int>(win::SkinStyle::Other), win::SkinStyleOf(window));
    EXPECT_EQ(win::kBlue, win::LabelColour(::GetDlgItem(window, WarningWindow::kTextLabel)));
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(shut.IsOpen());
    EXPECT_FALSE(::IsWindow(window));
  }
  EXPECT_EQ(0, cancels);
}

TEST_F(WarningWindowTest, BothWindowsAreCentredTopmostToolWindowsOfTheirSize) {
  struct Row {
    SelfClosingWindow* window;
    int widthTwips, heightTwips;
  };
  shut.Show(L"关闭计算机");
  tx.Show(L"开会");
  const Row rows[] = {{&shut, 4335, 1560}, {&tx, 5565, 1650}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.widthTwips);
    const HWND window = row.window->hwnd();
    ASSERT_NE(nullptr, window);
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);  // no taskbar button
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    // The close box and nothing else, no owner, the size in twips, centred.
    testing::ExpectFixedCentredWindow(window, row.widthTwips, row.heightTwips);
  }
}

TEST_F(WarningWindowTest, BothWindowsCountNineToZeroAndCloseAtTheEleventhTick) {
  shut.Show(L"重启计算机");
  tx.Show(L"");
  SelfClosingWindow* const windows[] = {&shut, &tx};
  for (SelfClosingWindow* w : windows) {
    SCOPED_TRACE(w == &shut ? "warning" : "reminder");
    const HWND window = w->hwnd();
    ASSERT_NE(nullptr, window);
    for (int tick = 1; tick <= 10; ++tick) {
      SCOPED_TRACE(tick);
      Tick(window, SelfClosingWindow::kCloseTimer);
      ASSERT_TRUE(w->IsOpen());
      EXPECT_EQ(10 - tick, w->CloseSecondsLeft());
      EXPECT_EQ(kSelfClosePrefix + std::to_wstring(10 - tick), Text(window, SelfClosingWindow::kCountdownLabel));
    }
    Tick(window, SelfClosingWindow::kCloseTimer);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(::IsWindow(window));
  }
  EXPECT_EQ(0, cancels);  // closing by itself leaves the task alone
}

TEST_F(WarningWindowTest, TheLoadArmsTimer1) {
  shut.Show(L"关闭计算机");
  // KillTimer succeeds only for a timer that is running.
  EXPECT_TRUE(::KillTimer(shut.hwnd(), SelfClosingWindow::kCloseTimer));
  EXPECT_FALSE(::KillTimer(shut.hwnd(), SelfClosingWindow::kCloseTimer));
  tx.Show(L"提醒");
  EXPECT_TRUE(::KillTimer(tx.hwnd(), SelfClosingWindow::kCloseTimer));
}

TEST_F(WarningWindowTest, ShowingAnOpenWindowAgainKeepsItsTextAndCount) {
  shut.Show(L"关闭计算机");
  tx.Show(L"第一条");
  for (int i = 0; i < 3; ++i) {
    Tick(shut.hwnd(), SelfClosingWindow::kCloseTimer);
    Tick(tx.hwnd(), SelfClosingWindow::kCloseTimer);
  }
  const HWND shutWindow = shut.hwnd();
  const HWND txWindow = tx.hwnd();
  ::ShowWindow(shutWindow, SW_HIDE);
  shut.Show(L"注销计算机");
  tx.Show(L"第二条");
  EXPECT_EQ(shutWindow, shut.hwnd());
  EXPECT_EQ(txWindow, tx.hwnd());
  EXPECT_TRUE(::IsWindowVisible(shutWindow));
  EXPECT_EQ(7, shut.CloseSecondsLeft());
  EXPECT_EQ(7, tx.CloseSecondsLeft());
  EXPECT_EQ(L"您的计算机将在30秒后关闭计算机", Text(shutWindow, WarningWindow::kTextLabel));
  EXPECT_EQ(L"第一条", Text(txWindow, ReminderWindow::kTextLabel));
  EXPECT_EQ(std::wstring(kSelfClosePrefix) + L"7", Text(shutWindow, WarningWindow::kCountdownLabel));

  // After closing, the next showing starts afresh.
  ::SendMessageW(shutWindow, WM_CLOSE, 0, 0);
  ::SendMessageW(txWindow, WM_CLOSE, 0, 0);
  shut.Show(L"注销计算机");
  tx.Show(L"第二条");
  EXPECT_EQ(10, shut.CloseSecondsLeft());
  EXPECT_EQ(10, tx.CloseSecondsLeft());
  EXPECT_EQ(L"您的计算机将在30秒后注销计算机", Text(shut.hwnd(), WarningWindow::kTextLabel));
  EXPECT_EQ(L"第二条", Text(tx.hwnd(), ReminderWindow::kTextLabel));
  EXPECT_EQ(L"", Text(shut.hwnd(), WarningWindow::kCountdownLabel));
}

TEST_F(WarningWindowTest, EnterPressesCancelTaskInTheWarning) {
  shut.Show(L"关闭计算机");
  const HWND window = shut.hwnd();
  EXPECT_EQ(MAKELRESULT(WarningWindow::kCancelTaskButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0));
  EXPECT_TRUE(::GetWindowLongPtrW(::GetDlgItem(window, WarningWindow::kCancelTaskButton), GWL_STYLE) &
              BS_DEFPUSHBUTTON);
  EXPECT_TRUE(PressEnter(window));
  EXPECT_EQ(1, cancels);
  EXPECT_FALSE(shut.IsOpen());
}

TEST_F(WarningWindowTest, EnterWithTheFocusOnTheWindowItselfUsesTheDefaultButton) {
  shut.Show(L"关闭计算机");
  const HWND window = shut.hwnd();
  ::SetFocus(window);
  ASSERT_EQ(window, ::GetFocus());
  MSG message{window, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(::IsDialogMessageW(window, &message));
  EXPECT_EQ(1, cancels);
  EXPECT_FALSE(shut.IsOpen());
}

TEST_F(WarningWindowTest, EnterOnTheFocusedCloseButtonPressesThatButton) {
  shut.Show(L"关闭计算机");
  const HWND window = shut.hwnd();
  ::SetFocus(::GetDlgItem(window, WarningWindow::kCloseButton));
  EXPECT_EQ(MAKELRESULT(WarningWindow::kCloseButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0));
  EXPECT_TRUE(PressEnter(window));
  EXPECT_EQ(0, cancels);
  EXPECT_FALSE(shut.IsOpen());
}

TEST_F(WarningWindowTest, CloseAndTheCloseBoxLeaveTheTaskAlone) {
  // A row per way out: the "关闭" button clicked, the close box.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    shut.Show(L"重启计算机");
    const HWND window = shut.hwnd();
    if (way == 0) {
      ::SendMessageW(::GetDlgItem(window, WarningWindow::kCloseButton), BM_CLICK, 0, 0);
    } else {
      ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    EXPECT_FALSE(shut.IsOpen());
    EXPECT_FALSE(::IsWindow(window));
  }
  EXPECT_EQ(0, cancels);
}

TEST_F(WarningWindowTest, EscapeClosesEitherWindowAsItsCloseBoxDoes) {
  // The warning closes and its task goes on; the reminder closes.
  shut.Show(L"关闭计算机");
  ASSERT_TRUE(testing::BringToFront(shut.hwnd()));
  testing::PressKey(VK_ESCAPE);
  EXPECT_FALSE(shut.IsOpen());
  EXPECT_EQ(0, cancels);

  tx.Show(L"下午三点开会");
  ASSERT_TRUE(testing::BringToFront(tx.hwnd()));
  testing::PressKey(VK_ESCAPE);
  EXPECT_FALSE(tx.IsOpen());
}

TEST_F(WarningWindowTest, CancelTaskButtonCancelsEveryTimeItIsPressed) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    shut.Show(L"关闭计算机");
    ::SendMessageW(::GetDlgItem(shut.hwnd(), WarningWindow::kCancelTaskButton), BM_CLICK, 0, 0);
    EXPECT_EQ(round, cancels);
    EXPECT_FALSE(shut.IsOpen());
  }
}

TEST_F(WarningWindowTest, ReminderShowsItsTextWrappedInItsOwnFontAndEnterCloses) {
  const std::wstring texts[] = {L"", L"下午三点开会", std::wstring(120, L'长')};
  for (const std::wstring& text : texts) {
    SCOPED_TRACE(text.size());
    tx.Show(text);
    const HWND window = tx.hwnd();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(text, Text(window, ReminderWindow::kTextLabel));
    EXPECT_EQ(L"消息提醒", win::WindowText(window));
    EXPECT_EQ(L"关闭", Text(window, ReminderWindow::kCloseButton));
    EXPECT_EQ(MAKELRESULT(ReminderWindow::kCloseButton, DC_HASDEFID), ::SendMessageW(window, DM_GETDEFID, 0, 0));

    LOGFONTW font{};
    const auto handle =
        reinterpret_cast<HFONT>(::SendMessageW(::GetDlgItem(window, ReminderWindow::kTextLabel), WM_GETFONT, 0, 0));
    ASSERT_NE(nullptr, handle);
    ::GetObjectW(handle, sizeof font, &font);
    EXPECT_STREQ(L"宋体", font.lfFaceName);
    EXPECT_EQ(-std::lround(10.5 * win::DpiOf(window) / 72.0), font.lfHeight);

    EXPECT_TRUE(PressEnter(window));
    EXPECT_FALSE(tx.IsOpen());
  }
  EXPECT_EQ(0, cancels);
}

TEST(WarningWindowPicture, TheBackgroundPictureShowsBehindTheControls) {
  const win::UniqueBitmap red = RedPicture();
  WarningWindow shut(red.get(), nullptr, [] {});
  shut.Show(L"关闭计算机");
  ASSERT_TRUE(shut.IsOpen());
  EXPECT_EQ(RGB(255, 0, 0), testing::PrintedPixel(shut.hwnd(), 2, 2));

  WarningWindow plain(nullptr, nullptr, [] {});
  plain.Show(L"关闭计算机");
  // Without a picture the window is filled with a plain colour; the same pixel is not red.
  EXPECT_NE(RGB(255, 0, 0), testing::PrintedPixel(plain.hwnd(), 2, 2));
}

// ---------------------------------------------------------------------------------------------------------
// InputPrompt

class InputPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
  }
  void TearDown() override {
    ::DestroyWindow(owner);
    testing::PumpPending();
  }

  // The open prompt, or null.
  static HWND Prompt() { return ::FindWindowW(InputPrompt::kClassName, nullptr); }
  // Queues what the "user" does once the prompt is open; records what the prompt looked like then.
  void WhenOpen(std::function<void(HWND prompt)> act) {
    script.Post([this, act] {
      const HWND prompt = Prompt();
      seenCaption = prompt ? win::WindowText(prompt) : L"(no prompt)";
      seenText = prompt ? Text(prompt, InputPrompt::kAnswerBox) : L"(no prompt)";
      ownerEnabledWhileOpen = ::IsWindowEnabled(owner) != FALSE;
      if (prompt) act(prompt);
    });
  }
  static void Click(HWND prompt, int id) {
    ::PostMessageW(prompt, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(prompt, id)));
  }

  HWND owner = nullptr;
  testing::ModalScript script;
  std::wstring seenCaption, seenText;
  bool ownerEnabledWhileOpen = true;
};

TEST_F(InputPromptTest, OkWithAnEmptyBoxAnswersAnEmptyText) {
  WhenOpen([](HWND prompt) { Click(prompt, InputPrompt::kOkButton); });
  const auto answer = InputPrompt::Ask(owner, L"请输入您要打开的网址", nullptr, nullptr);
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
    WhenOpen([way](HWND prompt) {
      ::SetDlgItemTextW(prompt, InputPrompt::kAnswerBox, L"不要");
      if (way == 0) Click(prompt, InputPrompt::kCloseButton);
      if (way == 1) ::PostMessageW(prompt, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (way == 2) {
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
    seen.centred = std::abs((monitor.rcWork.left + monitor.rcWork.right) - (frame.left + frame.right)) <= 2 &&
                   std::abs((monitor.rcWork.top + monitor.rcWork.bottom) - (frame.top + frame.bottom)) <= 2;
    Click(prompt, InputPrompt::kCloseButton);
  });
  InputPrompt::Ask(nullptr, L"标题", nullptr, nullptr);  // no owner at all is allowed too
  EXPECT_TRUE(seen.style & WS_SYSMENU);
  EXPECT_FALSE(seen.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  // 5835 x 1260 twips.
  const SIZE client = testing::WrittenOutAt(seen.dpi, {389, 84}, {584, 126});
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
  int countWhileOpen = -1;
  WhenOpen([&](HWND prompt) {
    ::PostMessageW(warning, WM_TIMER, SelfClosingWindow::kCloseTimer, 0);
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
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7u, message.wParam);
}

}  // namespace
}  // namespace tovrek
