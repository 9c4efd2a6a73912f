#include "scheduler/warning_window_win.h"

#include <utility>

#include "scheduler/task_texts.h"
#include "win/text.h"

namespace tovrek::scheduler {

WarningWindow::WarningWindow(HBITMAP background, HICON icon, std::function<void()> cancelTask,
                             std::function<void()> postponeTask)
    : SelfClosingWindow({kClassName, kCaption, 4335, 1560, kCancelTaskButton}, background, icon),
      cancelTask_(std::move(cancelTask)),
      postponeTask_(std::move(postponeTask)) {}

void WarningWindow::Show(const std::wstring& actionName) {
  Open(IsOpen() ? std::wstring() : win::Widen(WarningText(win::Narrow(actionName))));
}

void WarningWindow::CreateControls(UINT) {
  const HWND window = hwnd();
  const HFONT font = StandardFont();
  // The countdown line ends short of the postponing button beside it (its text, "本窗口10秒后自动关闭    9", takes
  // about two thirds of the width it had).
  win::CreateLabel(window, L"", {120, 120, kCountdownWidth, 255}, kCountdownLabel, font, {});
  win::CreateLabel(window, L"", {120, 360, 4095, 495}, kTextLabel, font,
                   {.colour = win::kBlue, .border = true, .centred = true});
  win::CreateControl(window, {.text = L"取消任务",
                              .place = {360, 1080, 1455, 375},
                              .id = kCancelTaskButton,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font});
  // Above "关闭", right of the countdown line: the gap between the two buttons is too narrow for its caption. Tab
  // reaches it between them.
  win::CreateControl(window, {.text = L"推迟10分钟",
                              .place = kPostponePlace,
                              .id = kPostponeButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font});
  win::CreateControl(window, {.text = L"关闭",
                              .place = {2520, 1080, 1455, 375},
                              .id = kCloseButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font});
}

void WarningWindow::OnButton(int id) {
  // "取消任务" cancels whatever task runs at this moment, then closes; "关闭" lets the task go on.
  // "推迟10分钟" moves the task on and closes.
  if (id == kCancelTaskButton && cancelTask_) cancelTask_();
  if (id == kPostponeButton && postponeTask_) postponeTask_();
  Close();
}

}  // namespace tovrek::scheduler
