#include "scheduler/warning_window_win.h"

#include <utility>

#include "scheduler/task_texts.h"
#include "win/text.h"

namespace tovrek::scheduler {

WarningWindow::WarningWindow(HBITMAP background, HICON icon, std::function<void()> cancelTask)
    : SelfClosingWindow({kClassName, kCaption, 4335, 1560, kCancelTaskButton}, background, icon),
      cancelTask_(std::move(cancelTask)) {}

void WarningWindow::Show(const std::wstring& actionName) {
  Open(IsOpen() ? std::wstring() : win::Widen(WarningText(win::Narrow(actionName))));
}

void WarningWindow::CreateControls(UINT) {
  const HWND window = hwnd();
  const HFONT font = StandardFont();
  win::CreateLabel(window, L"", {120, 120, 3375, 255}, kCountdownLabel, font, {});
  win::CreateLabel(window, L"", {120, 360, 4095, 495}, kTextLabel, font,
                   {.colour = win::kBlue, .border = true, .centred = true});
  win::CreateControl(window, {.text = L"取消任务",
                              .place = {360, 1080, 1455, 375},
                              .id = kCancelTaskButton,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font});
  win::CreateControl(window, {.text = L"关闭",
                              .place = {2520, 1080, 1455, 375},
                              .id = kCloseButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font});
}

void WarningWindow::OnButton(int id) {
  // "取消任务" cancels whatever task runs at this moment, then closes; "关闭" lets the task go on.
  if (id == kCancelTaskButton && cancelTask_) cancelTask_();
  Close();
}

}  // namespace tovrek::scheduler
