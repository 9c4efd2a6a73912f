#pragma once
// The reminder window ("消息提醒"): shows the reminder text when its task is due. Closes itself at its
// eleventh tick.
#include <string>

#include "scheduler/self_closing_window_win.h"

namespace tovrek::scheduler {

class ReminderWindow : public SelfClosingWindow {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmTx";
  static constexpr wchar_t kCaption[] = L"消息提醒";

  // `background` and `icon` are shared, not owned.
  ReminderWindow(HBITMAP background, HICON icon);
  ~ReminderWindow() override;

  // Shows `taskArgument` (it may be empty), read once at load: showing an open window again leaves its text
  // and count as they are.
  void Show(const std::wstring& taskArgument);
  // Makes the window, hidden, with `taskArgument`, for a Show shortly after (a closed window only).
  void Prepare(const std::wstring& taskArgument);

 protected:
  void CreateControls(UINT dpi) override;
  void OnButton(int id) override;
  void FitText() override;

 private:
  HFONT textFont_ = nullptr;
};

}  // namespace tovrek::scheduler
