#include "scheduler/input_prompt_win.h"

#include "win/skin.h"
#include "win/layout.h"

namespace tovrek::scheduler {

InputPrompt::InputPrompt(HBITMAP background, HICON icon) : icon_(icon) {
  backdrop_.picture = background;
  backdrop_.strokes.push_back({win::Stroke::Kind::Line, {120, 720, 5640, 0}, win::kBlack});  // Line1
}

InputPrompt::~InputPrompt() { Destroy(); }

std::optional<std::wstring> InputPrompt::Ask(HWND ownerForModality, const std::wstring& caption, HBITMAP background,
                                             HICON icon) {
  InputPrompt prompt(background, icon);
  return prompt.RunModal(ownerForModality, caption);
}

bool InputPrompt::Load(const std::wstring& caption) {
  if (!CreateFixed(kClassName, caption.c_str(), icon_, 5835, 1260)) return false;
  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  const HWND window = hwnd();
  font_ = win::SharedFont({L"宋体", 9.0}, win::DpiOf(window));
  win::CreateControl(window, {.className = L"EDIT",
                              .text = L"",
                              .place = {240, 240, 5415, 375},
                              .id = kAnswerBox,
                              .style = WS_TABSTOP | ES_AUTOHSCROLL,
                              .exStyle = WS_EX_CLIENTEDGE,
                              .font = font_});
  win::CreateControl(window, {.text = L"确定",
                              .place = {840, 840, 1575, 375},
                              .id = kOkButton,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font_});
  win::CreateControl(window, {.text = L"关闭",
                              .place = {3120, 840, 1575, 375},
                              .id = kCloseButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font_});
  return true;
}

std::optional<std::wstring> InputPrompt::RunModal(HWND owner, const std::wstring& caption) {
  if (!Load(caption)) return std::nullopt;
  const win::KeptFocus keptFocus;  // back to the owner's control once the prompt has gone
  const bool disabledOwner = owner && ::IsWindowEnabled(owner);
  if (disabledOwner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());

  win::RunModalLoop([this] { return !IsOpen() || finished_; });

  // The owner takes input again before the prompt goes, so the activation can return to it.
  if (disabledOwner) ::EnableWindow(owner, TRUE);
  Destroy();
  if (owner && ::IsWindowVisible(owner)) ::SetForegroundWindow(owner);
  return answer_;
}

LRESULT InputPrompt::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, kOkButton, ::GetDlgItem(hwnd(), kAnswerBox), handled))
    return handled;
  return win::Window::OnMessage(message, wParam, lParam);
}

bool InputPrompt::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED || (id != kOkButton && id != kCloseButton)) return false;
  if (id == kOkButton) answer_ = win::WindowText(::GetDlgItem(hwnd(), kAnswerBox));
  finished_ = true;
  return true;
}

// The close box: as "关闭".
void InputPrompt::OnClose() { finished_ = true; }

}  // namespace tovrek::scheduler
