#include "scheduler/reminder_window_win.h"

namespace tovrek::scheduler {

ReminderWindow::ReminderWindow(HBITMAP background, HICON icon)
    : SelfClosingWindow({kClassName, kCaption, 5565, 1650, kCloseButton}, background, icon) {}

// Closed here, while the text font is still alive.
ReminderWindow::~ReminderWindow() { Close(); }

void ReminderWindow::Show(const std::wstring& taskArgument) { Open(taskArgument); }

void ReminderWindow::Prepare(const std::wstring& taskArgument) { SelfClosingWindow::Prepare(taskArgument); }

void ReminderWindow::CreateControls(UINT dpi) {
  const HWND window = hwnd();
  const HFONT font = StandardFont();
  textFont_ = win::SharedFont({L"宋体", 10.5}, dpi);
  win::CreateLabel(window, L"", {120, 0, 3615, 375}, kCountdownLabel, font, {});
  win::CreateLabel(window, L"", {120, 360, 5370, 780}, kTextLabel, textFont_,
                   {.border = true, .centred = true, .wraps = true});
  win::CreateControl(window, {.text = L"关闭",
                              .place = {1680, 1200, 1935, 375},
                              .id = kCloseButton,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font});
}

void ReminderWindow::OnButton(int) { Close(); }

}  // namespace tovrek::scheduler
