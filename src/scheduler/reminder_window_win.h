#pragma once
// The reminder window ("消息提醒"): shows the reminder text when its task is due, with "关闭" (Enter) and
// "10分钟后再提醒". Closes itself at its eleventh tick.
#include <functional>
#include <string>

#include "scheduler/self_closing_window_win.h"

namespace tovrek::scheduler {

class ReminderWindow : public SelfClosingWindow {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmTx";
  static constexpr wchar_t kCaption[] = L"消息提醒";

  // "10分钟后再提醒": the minutes until it shows again.
  static constexpr int kRemindAgainMinutes = 10;
  // Its place (twips): right of "关闭", on its row.
  static constexpr win::Place kRemindAgainPlace{3735, 1200, 1695, 375};

  // `remindAgain` shows the reminder again kRemindAgainMinutes later ("10分钟后再提醒"); `background` and `icon`
  // are shared, not owned.
  ReminderWindow(HBITMAP background, HICON icon, std::function<void()> remindAgain = {});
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
  std::function<void()> remindAgain_;
};

}  // namespace tovrek::scheduler
