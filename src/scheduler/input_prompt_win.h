#pragma once
// The modal input prompt: one text box, "确定" (Enter) and "关闭". Asks for the web address or the
// reminder text of a task.
#include <windows.h>

#include <optional>
#include <string>

#include "win/controls.h"
#include "win/unique_handle.h"
#include "win/window.h"
#include "win/dialog_keys.h"

namespace tovrek::scheduler {

class InputPrompt : public win::Window {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmShow";
  static constexpr int kAnswerBox = 101;
  static constexpr int kOkButton = 111;     // "确定"
  static constexpr int kCloseButton = 112;  // "关闭"

  // Shows the prompt with `caption` and waits for it, running the thread's messages meanwhile (timers and
  // other windows go on). While it is open `ownerForModality` (may be null) takes no input; afterwards it is
  // enabled and activated again. The text box starts empty. Returns the text on "确定" (even when empty),
  // nothing on "关闭" or the close box. A WM_QUIT met while waiting closes the prompt and is posted again.
  static std::optional<std::wstring> Ask(HWND ownerForModality, const std::wstring& caption, HBITMAP background,
                                         HICON icon);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnClose() override;

 private:
  InputPrompt(HBITMAP background, HICON icon);
  ~InputPrompt() override;
  std::optional<std::wstring> RunModal(HWND owner, const std::wstring& caption);
  bool Load(const std::wstring& caption);

  win::Backdrop backdrop_;
  HICON icon_;
  HFONT font_ = nullptr;
  win::DialogManners manners_;
  bool finished_ = false;
  std::optional<std::wstring> answer_;
};

}  // namespace tovrek::scheduler
