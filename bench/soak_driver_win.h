#pragma once
// The soak benchmark's hands: one round opens and closes every window of the program through its controls, as
// the end-to-end drivers do.
#include <windows.h>

#include <functional>
#include <string>

#include "app/about_window_win.h"
#include "app/control_ids.h"
#include "e2e_driver_win.h"
#include "lock/lock_window_win.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "settings/settings_window_win.h"
#include "timesync/time_window_win.h"
#include "tray/tray_icon.h"

namespace tovrek::soak {

using namespace e2e;
namespace ids = app::ids;

constexpr int kPowerOffAction = 0;  // "关闭计算机" in the action list
constexpr int kReminderAction = 5;  // "消息提醒"
constexpr wchar_t kPromptCaption[] = L"请输入您要提醒的消息";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kMenuClass[] = L"#32768";
constexpr wchar_t kPassword[] = L"soak 密码";

// ---------------------------------------------------------------------------------------------------------
// Driving the program

struct ChildSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<ChildSearch*>(data);
  if (::GetDlgCtrlID(window) != search.id) return TRUE;
  search.found = window;
  return FALSE;
}

// A control by its id anywhere inside `window` (panels included).
HWND Descendant(HWND window, int id) {
  ChildSearch search{id, nullptr};
  ::EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class Driver {
 public:
  Driver(const Process& program, MainControls& controls) : program_(program), c_(controls) {}

  // Each step checks what it expects; a step that fails stops the round.
  bool Round() {
    return TaskPanel() && PromptAndReminder() && WarningCancels() && ArmAndCancel() && LockAndUnlock() &&
           OpenAndClose(ids::kTimeSync, tovrek::timesync::TimeWindow::kClassName,
                        tovrek::timesync::TimeWindow::kCloseButton, L"time window") &&
           Settings() &&
           OpenAndClose(ids::kAbout, tovrek::app::AboutWindow::kClassName, tovrek::app::AboutWindow::kCloseButton,
                        L"about window") &&
           TrayMenu();
  }

  // A reminder task `minutes` ahead, armed and left running.
  bool ArmReminder(const std::wstring& minutes) { return SetUpTask(minutes, kReminderAction) && Arm(); }
  bool CancelRunningTask() {
    Click(c_.toggle);
    return Expect([&] { return TextOf(c_.toggle) == L"添加任务" && !::IsWindowVisible(c_.timeLeft); },
                  L"\"取消任务\" cancels the running task");
  }

 private:
  void Click(HWND button) const { ::PostMessageW(button, BM_CLICK, 0, 0); }
  void Command(int id) const { Click(::GetDlgItem(c_.main, id)); }

  bool Expect(const std::function<bool()>& done, const std::wstring& what) const {
    if (WaitFor(kStepTimeoutMs, done, 20)) return true;
    return Check(false, what);
  }

  HWND AwaitWindow(const wchar_t* className, const wchar_t* caption, const std::wstring& what) const {
    HWND window = nullptr;
    Expect([&] { return (window = FindTopLevel(program_.pid(), className, caption)) != nullptr; }, what + L" opens");
    return window;
  }

  bool Gone(HWND window, const std::wstring& what) const {
    return Expect([&] { return !::IsWindow(window) || !::IsWindowVisible(window); }, what + L" closes");
  }

  bool TaskPanel() {
    if (!c_.taskPanel) {
      // The panel and its controls are made when it first opens.
      if (!OpenTaskPanel(c_)) return false;
    } else {
      Click(c_.toggle);
    }
    if (!Expect([&] { return ::IsWindowVisible(c_.taskPanel) && TextOf(c_.toggle) == L"取消任务"; },
                L"\"添加任务\" opens the task panel"))
      return false;
    Click(c_.toggle);
    return Expect([&] { return !::IsWindowVisible(c_.taskPanel) && TextOf(c_.toggle) == L"添加任务"; },
                  L"\"取消任务\" closes the task panel");
  }

  // The task panel with a delay of `minutes` (typed text, as pasted) and action `action`; the reminder's
  // prompt is answered.
  bool SetUpTask(const std::wstring& minutes, int action) {
    Click(c_.toggle);
    if (!Expect([&] { return ::IsWindowVisible(c_.taskPanel); }, L"the task panel opens")) return false;
    Click(c_.delayOption);
    if (!Expect([&] { return ::IsWindowEnabled(c_.minutesBox) != 0; }, L"\"延时时间\" enables the minutes box"))
      return false;
    Send(c_.minutesBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(minutes.c_str()));
    // The action taken from the opened list with Enter, as a user picks it.
    tovrek::e2e::Click(c_.actionList);
    if (!Expect([&] { return Send(c_.actionList, CB_GETDROPPEDSTATE, 0, 0) != 0; }, L"the action list opens"))
      return false;
    Send(c_.actionList, CB_SETCURSEL, static_cast<WPARAM>(action), 0);
    PressKeys({VK_RETURN});
    if (!Expect([&] { return Send(c_.actionList, CB_GETDROPPEDSTATE, 0, 0) == 0; }, L"Enter takes the action"))
      return false;
    if (action != kReminderAction) return true;
    const HWND prompt = AwaitWindow(tovrek::scheduler::InputPrompt::kClassName, kPromptCaption, L"the prompt");
    if (!prompt) return false;
    Send(::GetDlgItem(prompt, tovrek::scheduler::InputPrompt::kAnswerBox), WM_SETTEXT, 0,
         reinterpret_cast<LPARAM>(L"soak 提醒"));
    Click(::GetDlgItem(prompt, tovrek::scheduler::InputPrompt::kOkButton));
    return Gone(prompt, L"the prompt") &&
           Expect([&] { return ::IsWindowEnabled(c_.main) != 0; }, L"the main window takes input again");
  }

  bool Arm() {
    Click(c_.arm);
    return Expect([&] { return !::IsWindowVisible(c_.taskPanel) && ::IsWindowVisible(c_.timeLeft); },
                  L"\"执行\" arms the task");
  }

  bool PromptAndReminder() {
    if (!ArmReminder(L"0.02")) return false;  // one second
    const HWND reminder = AwaitWindow(tovrek::scheduler::ReminderWindow::kClassName,
                                      tovrek::scheduler::ReminderWindow::kCaption, L"the reminder window");
    if (!reminder) return false;
    Click(::GetDlgItem(reminder, tovrek::scheduler::ReminderWindow::kCloseButton));
    return Gone(reminder, L"the reminder window") &&
           Expect([&] { return TextOf(c_.toggle) == L"添加任务"; }, L"the reminder's task is over");
  }

  bool WarningCancels() {
    if (!SetUpTask(L"0.52", kPowerOffAction) || !Arm()) return false;  // 31 seconds: the warning at once
    const HWND warning = AwaitWindow(tovrek::scheduler::WarningWindow::kClassName,
                                     tovrek::scheduler::WarningWindow::kCaption, L"the warning window");
    if (!warning) {
      CancelRunningTask();
      return false;
    }
    Click(::GetDlgItem(warning, tovrek::scheduler::WarningWindow::kCancelTaskButton));  // "取消任务"
    return Gone(warning, L"the warning window") &&
           Expect([&] { return TextOf(c_.toggle) == L"添加任务" && !::IsWindowVisible(c_.timeLeft); },
                  L"the warning's \"取消任务\" cancels the power action");
  }

  bool ArmAndCancel() { return SetUpTask(L"30", kPowerOffAction) && Arm() && CancelRunningTask(); }

  bool LockAndUnlock() {
    using tovrek::lock::LockWindow;
    Command(ids::kLock);
    const HWND lock = AwaitWindow(LockWindow::kClassName, nullptr, L"the lock window");
    if (!lock) return false;
    const HWND password = Descendant(lock, LockWindow::kPasswordBox);
    const HWND lockButton = Descendant(lock, LockWindow::kLockButton);
    Send(password, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kPassword));
    Click(lockButton);
    if (!Expect([&] { return TextOf(lockButton) == LockWindow::kUnlockCaption && !::IsWindowVisible(c_.main); },
                L"\"锁屏\" locks"))
      return false;
    Send(password, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kPassword));
    Click(lockButton);
    return Gone(lock, L"the lock window, unlocked,") &&
           Expect([&] { return ::IsWindowVisible(c_.main) != 0; }, L"the main window shows again after unlocking");
  }

  bool OpenAndClose(int command, const wchar_t* className, int closeButton, const std::wstring& what) {
    Command(command);
    const HWND window = AwaitWindow(className, nullptr, what);
    if (!window) return false;
    Click(::GetDlgItem(window, closeButton));
    return Gone(window, what);
  }

  bool Settings() {
    using tovrek::settings::SettingsWindow;
    Command(ids::kSettings);
    const HWND settings = AwaitWindow(SettingsWindow::kClassName, SettingsWindow::kCaption, L"the settings window");
    if (!settings) return false;
    Click(::GetDlgItem(settings, SettingsWindow::kSaveButton));  // "保存设置"; it may say what it did to the Run key
    HWND notice = nullptr;
    Expect(
        [&] {
          if ((notice = FindTopLevel(program_.pid(), kDialogClass, L"提示"))) return true;
          return !::IsWindow(settings);
        },
        L"\"保存设置\" closes the settings window or tells about the Run key");
    if (notice) ::PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return Gone(settings, L"the settings window");
  }

  bool TrayMenu() {
    ::PostMessageW(c_.main, tovrek::tray::kTrayCallbackMessage, 0, WM_RBUTTONUP);
    HWND menu = nullptr;
    if (!Expect([&] { return (menu = FindTopLevel(program_.pid(), kMenuClass, nullptr)) != nullptr; },
                L"the tray menu opens"))
      return false;
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    return Expect([&] { return FindTopLevel(program_.pid(), kMenuClass, nullptr) == nullptr; },
                  L"Escape closes the tray menu");
  }

  const Process& program_;
  MainControls& c_;
};

}  // namespace tovrek::soak
