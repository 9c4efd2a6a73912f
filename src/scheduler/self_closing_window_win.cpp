#include "scheduler/self_closing_window_win.h"

#include <string>

#include "win/skin.h"
#include "scheduler/task_texts.h"
#include "win/layout.h"
#include "win/text.h"

namespace tovrek::scheduler {

SelfClosingWindow::SelfClosingWindow(const Shape& shape, HBITMAP background, HICON icon) : shape_(shape), icon_(icon) {
  backdrop_.picture = background;
}

SelfClosingWindow::~SelfClosingWindow() { Close(); }

void SelfClosingWindow::Open(std::wstring_view text) {
  if (IsOpen() && !prepared_) {
    ::ShowWindow(hwnd(), SW_SHOW);
    return;
  }
  if (!IsOpen() && !Make(text)) return;
  Present();
}

void SelfClosingWindow::Prepare(std::wstring_view text) {
  if (IsOpen() || !Make(text)) return;
  prepared_ = true;
  // Its first paint then only copies the backdrop.
  backdrop_.Prepare(hwnd());
}

void SelfClosingWindow::DropPrepared() {
  if (Prepared()) Close();
}

bool SelfClosingWindow::Make(std::wstring_view text) {
  CreateArgs args;
  args.className = shape_.className;
  args.title = shape_.caption;
  // Fixed tool-window border with a close box, no minimise or maximise box; a tool window has no taskbar button.
  args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  args.exStyle = WS_EX_TOOLWINDOW;
  args.icon = icon_;
  if (!Create(args)) return false;
  win::SizeClientAndCentre(hwnd(), shape_.widthTwips, shape_.heightTwips);
  const UINT dpi = win::DpiOf(hwnd());
  standardFont_ = win::SharedFont({L"宋体", 9.0}, dpi);
  CreateControls(dpi);
  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  ::SetWindowTextW(Item(kTextLabel), std::wstring(text).c_str());
  FitText();
  return true;
}

void SelfClosingWindow::Present() {
  prepared_ = false;
  // Topmost and shown. The window stays where it was placed: centred on the screen.
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
  // Painted whole at once, its text included, rather than after whatever the task's end sets off in the program
  // (a paint waits until every other message has been handled).
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  closeSecondsLeft_ = kCloseSeconds;
  ::SetTimer(hwnd(), kCloseTimer, kCloseTickMs, nullptr);
}

void SelfClosingWindow::Tick() {
  if (closeSecondsLeft_ != 0) {
    --closeSecondsLeft_;
    ::SetWindowTextW(Item(kCountdownLabel), win::Widen(SelfCloseText(closeSecondsLeft_)).c_str());
  } else {
    ::KillTimer(hwnd(), kCloseTimer);
    Close();
  }
}

void SelfClosingWindow::Close() { Destroy(); }

LRESULT SelfClosingWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, shape_.defaultButton, Item(shape_.defaultButton), handled))
    return handled;
  return win::Window::OnMessage(message, wParam, lParam);
}

bool SelfClosingWindow::OnTimer(UINT_PTR id) {
  if (id != kCloseTimer) return false;
  Tick();
  return true;
}

bool SelfClosingWindow::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED ||
      (id != kCloseButton && id != kCancelTaskButton && id != kPostponeButton && id != kRemindAgainButton))
    return false;
  OnButton(id);
  return true;
}

void SelfClosingWindow::OnDestroy() { ::KillTimer(hwnd(), kCloseTimer); }

void SelfClosingWindow::OnDestroyed() {
  // The controls are gone; so may be their font.
  standardFont_ = nullptr;
  prepared_ = false;
  manners_.Reset();
}

}  // namespace tovrek::scheduler
