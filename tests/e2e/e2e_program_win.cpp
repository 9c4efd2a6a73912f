// The drivers' ways with the program's own windows: the main window and its controls, the task panel, a
// reminder set up as a user sets it, a window opened with a click, "执行" pressed.
#include <windows.h>

#include <commctrl.h>

#include "app/control_ids.h"
#include "e2e_driver_win.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/task_panel_ids.h"

namespace tovrek::e2e {

namespace {

namespace ids = tovrek::app::ids;
namespace panel_ids = tovrek::scheduler::ids;
using tovrek::scheduler::InputPrompt;

constexpr wchar_t kPromptCaption[] = L"请输入您要提醒的消息";
constexpr int kReminderAction = 5;  // "消息提醒" in the action list

}  // namespace

int64_t WallClockMs() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000LL + now.wMilliseconds;
}

std::wstring TimeOfDayAhead(const AppFolder& folder, int64_t aheadMs, int number, int64_t& second) {
  const LONGLONG asked = Counter();
  RunToEnd(folder, L"/status", number);
  const int64_t margin = aheadMs + static_cast<int64_t>(SecondsBetween(asked, Counter()) * 3000);
  second = (WallClockMs() + margin) / 1000 + 1;  // a whole second, past midnight only in theory
  wchar_t at[16];
  std::swprintf(at, 16, L"%02d:%02d:%02d", static_cast<int>(second / 3600 % 24), static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60));
  return at;
}

HWND WaitForMainWindow(const Process& program) {
  HWND main = nullptr;
  WaitFor(kStartTimeoutMs, [&] {
    main = FindTopLevel(program.pid(), kMainClass, kMainTitle);
    return main != nullptr || FindTopLevel(program.pid(), nullptr, kAlreadyRunningTitle) != nullptr ||
           !program.Running();
  });
  if (!main && FindTopLevel(program.pid(), nullptr, kAlreadyRunningTitle))
    Print(L"NOTE: another Tovrek2010 runs in this Wine prefix; the program refused to start a second one");
  Check(main != nullptr, std::wstring(L"main window \"") + kMainTitle + L"\" shown");
  // Once its start-up is over and it waits for input, as a user sees it.
  if (main) ::WaitForInputIdle(program.handle(), kStartTimeoutMs);
  return main;
}

static bool FindMainControls(HWND main, MainControls& c) {
  c.main = main;
  c.clockPanel = ::GetDlgItem(main, ids::kClockPanel);
  c.hide = ::GetDlgItem(main, ids::kHide);
  c.toggle = ::GetDlgItem(main, ids::kTaskToggle);
  c.timeSync = ::GetDlgItem(main, ids::kTimeSync);
  c.settings = ::GetDlgItem(main, ids::kSettings);
  c.lock = ::GetDlgItem(main, ids::kLock);
  c.timeLeft = ::GetDlgItem(c.clockPanel, ids::kTimeLeft);
  return Check(c.clockPanel && c.hide && c.toggle && c.timeSync && c.settings && c.lock && c.timeLeft,
               L"controls found by id");
}

bool OpenTaskPanel(MainControls& c) {
  // The panel and its controls are made when it first opens.
  ::PostMessageW(c.toggle, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs,
                     [&] {
                       c.taskPanel = ::GetDlgItem(c.main, panel_ids::kTaskPanel);
                       return c.taskPanel && ::IsWindowVisible(c.taskPanel) && TextOf(c.toggle) == L"取消任务";
                     }),
             L"\"添加任务\" opens the task panel and reads \"取消任务\""))
    return false;
  c.delayOption = ::GetDlgItem(c.taskPanel, panel_ids::kDelayOption);
  c.minutesBox = ::GetDlgItem(c.taskPanel, panel_ids::kMinutesBox);
  c.actionList = ::GetDlgItem(c.taskPanel, panel_ids::kActionList);
  c.arm = ::GetDlgItem(c.taskPanel, panel_ids::kArm);
  return Check(c.delayOption && c.minutesBox && c.actionList && c.arm, L"the task panel's controls found by id");
}

bool AwaitMainWindowMade(const Process& program) {
  return Check(WaitFor(kStartTimeoutMs,
                       [&] {
                         HWND main = ::FindWindowW(kMainClass, nullptr);
                         DWORD pid = 0;
                         if (main) ::GetWindowThreadProcessId(main, &pid);
                         return pid == program.pid() || !program.Running();
                       }) &&
                   program.Running(),
               L"the program made its main window");
}

bool AwaitMainControls(const Process& program, MainControls& controls) {
  const HWND main = WaitForMainWindow(program);
  return main && FindMainControls(main, controls);
}

bool SetUpDelayReminder(DWORD pid, MainControls& c, int minutes, const std::wstring& message) {
  Check(TextOf(c.toggle) == L"添加任务", L"caption \"添加任务\"");
  // "添加任务" opens the task panel.
  if (!OpenTaskPanel(c)) return false;
  Check(TextOf(c.delayOption) == L"延时时间" && TextOf(c.arm) == L"执行", L"captions \"延时时间\", \"执行\"");

  // "延时时间" enables the minutes box; the minutes, typed over the selected default.
  ::PostMessageW(c.delayOption, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowEnabled(c.minutesBox) != 0; }),
             L"\"延时时间\" enables the minutes box"))
    return false;
  const std::wstring typed = std::to_wstring(minutes);
  Send(c.minutesBox, EM_SETSEL, 0, -1);
  Send(c.minutesBox, WM_CHAR, L'x', 0);  // refused by the digit filter
  for (const wchar_t digit : typed) Send(c.minutesBox, WM_CHAR, digit, 0);
  if (!Check(TextOf(c.minutesBox) == typed,
             L"minutes box reads \"" + typed + L"\" (got \"" + TextOf(c.minutesBox) + L"\")"))
    return false;

  // "消息提醒" picked as a user does: a click opens the list, End goes to its last entry and Up back to it (the
  // four actions after it), Enter takes it; the prompt opens once the list has closed.
  Click(c.actionList);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return Send(c.actionList, CB_GETDROPPEDSTATE, 0, 0) != 0; }),
             L"a click opens the action list"))
    return false;
  PressKeys({VK_END});
  for (int up = 0; up < 4; ++up) PressKeys({VK_UP});
  Check(WaitFor(kStepTimeoutMs, [&] { return Send(c.actionList, CB_GETCURSEL, 0, 0) == kReminderAction; }),
        L"End and Up go to \"消息提醒\"");
  PressKeys({VK_RETURN});
  HWND prompt = nullptr;
  WaitFor(kStepTimeoutMs,
          [&] { return (prompt = FindTopLevel(pid, InputPrompt::kClassName, kPromptCaption)) != nullptr; });
  if (!Check(prompt != nullptr, std::wstring(L"prompt \"") + kPromptCaption + L"\" shown")) return false;
  const HWND promptText = ::GetDlgItem(prompt, InputPrompt::kAnswerBox);
  const HWND promptOk = ::GetDlgItem(prompt, InputPrompt::kOkButton);
  Check(TextOf(promptText).empty() && TextOf(promptOk) == L"确定", L"prompt opens empty, with \"确定\"");
  Check(!::IsWindowEnabled(c.main), L"main window takes no input while the prompt is open");

  // The message, typed as keystrokes into the prompt's box (which has the focus once the prompt is active).
  ::SetForegroundWindow(prompt);
  WaitFor(2000, [&] { return ::GetForegroundWindow() == prompt; });
  TypeKeys(message);
  if (!WaitFor(3000, [&] { return TextOf(promptText) == message; })) {
    Print(L"NOTE: the keystrokes did not reach the prompt (got \"" + TextOf(promptText) +
          L"\"); typing with WM_CHAR instead");
    Send(promptText, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    for (const wchar_t ch : message) Send(promptText, WM_CHAR, ch, 0);
  }
  Check(TextOf(promptText) == message, L"prompt box reads \"" + message + L"\"");
  ::PostMessageW(promptOk, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindow(prompt); }), L"\"确定\" closes the prompt")) return false;
  Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowEnabled(c.main) != 0; }), L"main window enabled again");
  return true;
}

HWND OpenWithClick(DWORD pid, HWND button, const wchar_t* className, const wchar_t* caption) {
  const std::wstring pressed = TextOf(button);
  ReleaseHeldInput();
  // The window in front first: Wine drops a click whose activation of the window fails, as it may while the
  // program is activating the window itself.
  const HWND root = ::GetAncestor(button, GA_ROOT);
  if (!WaitFor(2000, [&] { return ::GetForegroundWindow() == root; })) ::SetForegroundWindow(root);
  PressButton(button);
  HWND window = nullptr;
  WaitFor(kStepTimeoutMs, [&] { return (window = FindTopLevel(pid, className, caption)) != nullptr; });
  if (!Check(window != nullptr, L"a click on \"" + pressed + L"\" opens the window \"" + caption + L"\"")) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    const HWND under = ::WindowFromPoint(pointer), foreground = ::GetForegroundWindow();
    Print(L"NOTE: under the pointer " + ClassOf(under) + L" \"" + TextOf(under) + L"\"; in front " +
          ClassOf(foreground) + L" \"" + TextOf(foreground) + L"\"");
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(button, nullptr), &thread);
    Print(L"NOTE: the program's thread: active " + ClassOf(thread.hwndActive) + L", focus " +
          ClassOf(thread.hwndFocus) + L" \"" + TextOf(thread.hwndFocus) + L"\", capture " +
          ClassOf(thread.hwndCapture) + L", flags " + std::to_wstring(thread.flags) + L"; button state " +
          std::to_wstring(Send(button, BM_GETSTATE, 0, 0)) + (::IsWindowEnabled(button) ? L"" : L", disabled") +
          (::FindWindowW(className, caption) ? L"; the window exists, hidden" : L""));
    RECT clip{};
    ::GetClipCursor(&clip);
    Print(L"NOTE: the pointer is kept within (" + std::to_wstring(clip.left) + L", " + std::to_wstring(clip.top) +
          L")-(" + std::to_wstring(clip.right) + L", " + std::to_wstring(clip.bottom) + L"); left button " +
          ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? L"down" : L"up") + L", Alt " +
          ((::GetAsyncKeyState(VK_MENU) & 0x8000) ? L"down" : L"up") + L", Ctrl " +
          ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) ? L"down" : L"up"));
  }
  return window;
}

bool PressArm(const MainControls& c, LONGLONG& pressedAt) {
  pressedAt = Counter();
  ::PostMessageW(c.arm, BM_CLICK, 0, 0);
  return Check(
      WaitFor(kStepTimeoutMs, [&] { return !::IsWindowVisible(c.taskPanel) && ::IsWindowVisible(c.timeLeft); }),
      L"\"执行\" hides the panel and shows the countdown line");
}

}  // namespace tovrek::e2e
