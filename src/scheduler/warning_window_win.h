#pragma once
// The warning window ("任务提醒"): opens 30 seconds before a power action, says what is about to
// happen and offers "取消任务" (Enter) and "关闭". Closes itself at its eleventh tick.
#include <functional>
#include <string>

#include "scheduler/self_closing_window_win.h"

namespace tovrek::scheduler {

class WarningWindow : public SelfClosingWindow {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmShut";
  static constexpr wchar_t kCaption[] = L"任务提醒";

  // `cancelTask` cancels the running task ("取消任务"); `background` and `icon` are shared, not owned.
  WarningWindow(HBITMAP background, HICON icon, std::function<void()> cancelTask);

  // Shows the warning for the power action `actionName` (read once, at load: showing an open window again
  // leaves its text and count as they are).
  void Show(const std::wstring& actionName);

 protected:
  void CreateControls(UINT dpi) override;
  void OnButton(int id) override;

 private:
  std::function<void()> cancelTask_;
};

}  // namespace tovrek::scheduler
