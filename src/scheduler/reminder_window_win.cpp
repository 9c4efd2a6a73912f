#include "scheduler/reminder_window_win.h"

#include <algorithm>
#include <utility>

#include "win/label.h"

namespace tovrek::scheduler {

ReminderWindow::ReminderWindow(HBITMAP background, HICON icon, std::function<void()> remindAgain)
    : SelfClosingWindow({kClassName, kCaption, 5565, 1650, kCloseButton}, background, icon),
      remindAgain_(std::move(remindAgain)) {}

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
  win::CreateControl(window, {.text = L"10分钟后再提醒",
                              .place = kRemindAgainPlace,
                              .id = kRemindAgainButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font});
}

void ReminderWindow::OnButton(int id) {
  // "10分钟后再提醒" closes too: the reminder comes back as a window of its own.
  Close();
  if (id == kRemindAgainButton && remindAgain_) remindAgain_();
}

// A text longer than its box makes room for itself: the box, and the window with it, grow downward by what the
// text needs (the buttons move down with the bottom), never past the work area (the window moves up
// where its bottom would pass it). What still does not fit is drawn a size smaller, as every label's text is.
// A text that fits leaves the window as it was made.
void ReminderWindow::FitText() {
  const HWND label = Item(kTextLabel);
  RECT box{};
  ::GetClientRect(label, &box);
  const int wanted = win::LabelHeightForText(label) - box.bottom;
  if (wanted <= 0) return;
  RECT frame{};
  ::GetWindowRect(hwnd(), &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const int width = frame.right - frame.left, before = frame.bottom - frame.top;
  const int grow = std::min<int>(wanted, (work.bottom - work.top) - before);
  if (grow <= 0) return;
  const int height = before + grow;
  const int top = std::max<int>(work.top, std::min<int>(frame.top, work.bottom - height));
  constexpr UINT kSizeOnly = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;
  ::SetWindowPos(label, nullptr, 0, 0, box.right, box.bottom + grow, kSizeOnly);
  for (const int id : {kCloseButton, kRemindAgainButton}) {
    const HWND button = Item(id);
    RECT place{};
    ::GetWindowRect(button, &place);
    ::MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&place), 2);
    ::SetWindowPos(button, nullptr, place.left, place.top + grow, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  }
  ::SetWindowPos(hwnd(), nullptr, frame.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tovrek::scheduler
