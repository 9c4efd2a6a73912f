#include "scheduler/reminder_window_win.h"

namespace tovrek::scheduler {

FrmTx::FrmTx(HBITMAP background, HICON icon)
    : SelfClosingWindow({kClassName, kCaption, 5565, 1650, kCommand1}, background, icon) {}

// Closed here, while the text font is still alive.
FrmTx::~FrmTx() { Close(); }

void FrmTx::Show(const std::wstring& taskArgument) { Open(taskArgument); }

void FrmTx::CreateControls(UINT dpi) {
  const HWND window = hwnd();
  const HFONT font = StandardFont();
  textFont_ = win::SharedFont({L"宋体", 10.5}, dpi);
  win::CreateLabel(window, L"", {120, 0, 3615, 375}, kLabel1, font, {});
  win::CreateLabel(window, L"", {120, 360, 5370, 780}, kLabel2, textFont_,
                   {.border = true, .centred = true, .wraps = true});
  win::CreateControl(window, {.text = L"关闭",
                              .place = {1680, 1200, 1935, 375},
                              .id = kCommand1,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font});
}

void FrmTx::OnButton(int) { Close(); }

}  // namespace tovrek::scheduler
