#pragma once
// The task panel's test fixture: the real main window with fakes, and the panel's steps the tests share.
#include "main_window_fixture.h"

#include <commctrl.h>

#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"

namespace tovrek::testing {

class TaskPanelTest : public MainWindowTest {
 protected:
  // Opens the panel and chooses delay mode with `minutes` and action `action`.
  void DefineDelayTask(const wchar_t* minutes, int action) {
    Command(ids::kTaskToggle);
    ::SendMessageW(Control(panel_ids::kDelayOption), BM_CLICK, 0, 0);
    SetText(panel_ids::kMinutesBox, minutes);
    Pick(panel_ids::kActionList, action);
  }
  std::wstring TimeLeft() const { return Text(ids::kTimeLeft); }
  HWND WarningHwnd() const { return app_->Task().Warning() ? app_->Task().Warning()->hwnd() : nullptr; }
  HWND ReminderHwnd() const { return app_->Task().Reminder() ? app_->Task().Reminder()->hwnd() : nullptr; }
};

}  // namespace tovrek::testing
