#pragma once
// The warning window ("任务提醒"): opens 30 seconds before a power action, says what is about to
// happen and offers "取消任务" (Enter), "推迟10分钟" and "关闭". Closes itself at its eleventh tick.
#include <functional>
#include <string>

#include "scheduler/self_closing_window_win.h"

namespace tovrek::scheduler {

class WarningWindow : public SelfClosingWindow {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmShut";
  static constexpr wchar_t kCaption[] = L"任务提醒";

  // "推迟10分钟": the minutes the task moves on by.
  static constexpr int kPostponeMinutes = 10;
  // Its place (twips): above "关闭" and as wide, at the top right, beside the countdown line ...
  static constexpr win::Place kPostponePlace{2520, 15, 1455, 330};
  // ... which ends short of it.
  static constexpr int kCountdownWidth = 2340;

  // `cancelTask` cancels the running task ("取消任务"), `postponeTask` moves it kPostponeMinutes on ("推迟10分钟");
  // `background` and `icon` are shared, not owned.
  WarningWindow(HBITMAP background, HICON icon, std::function<void()> cancelTask,
                std::function<void()> postponeTask = {});

  // Shows the warning for the power action `actionName` (read once, at load: showing an open window again
  // leaves its text and count as they are).
  void Show(const std::wstring& actionName);
  // Closes the warning, whatever the task does (it was postponed: a warning comes again before its new instant).
  void Dismiss() { Close(); }

 protected:
  void CreateControls(UINT dpi) override;
  void OnButton(int id) override;

 private:
  std::function<void()> cancelTask_;
  std::function<void()> postponeTask_;
};

}  // namespace tovrek::scheduler
