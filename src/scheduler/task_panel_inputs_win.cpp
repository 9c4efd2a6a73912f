// The task panel's inputs: restored from the settings file, shown by the controls once they exist, saved in one
// write, and set all at once by a command.
#include "scheduler/task_panel.h"

#include <commctrl.h>

#include "config/conversions.h"
#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "scheduler/picker_time.h"
#include "scheduler/task_counts.h"
#include "scheduler/task_panel_ids.h"
#include "system/task_actions.h"
#include "win/controls.h"
#include "win/text.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

SYSTEMTIME PickerTime(HWND picker) {
  SYSTEMTIME time{};
  ::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  return time;
}

void SetPickerTime(HWND picker, int hour, int minute, int second) {
  SYSTEMTIME time{};
  ::GetLocalTime(&time);  // the date part is never read
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMilliseconds = 0;
  ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

}  // namespace

SYSTEMTIME TaskPanel::PickedTime() const { return PickerTime(Item(ids::kTimePicker)); }

void TaskPanel::Restore() {
  using config::ReadSetting;
  const config::ConfigFile& file = services_.config;
  auto stored = [&](const config::SettingKey& key) { return win::Narrow(ReadSetting(file, key)); };
  inputs_.hour = PickerHour(stored(config::kTaskHour));
  inputs_.minute = PickerMinute(stored(config::kTaskMinute));
  inputs_.second = PickerSecond(stored(config::kTaskSecond));
  inputs_.minutes = ReadSetting(file, config::kTaskDelayMinutes);
  // Selecting an option clears the other; selecting both leaves the second selected.
  const bool second = config::OptionValue(stored(config::kDelayMode), false);
  inputs_.clockTimeMode = config::OptionValue(stored(config::kClockTimeMode), true) && !second;
  inputs_.delayMode = second;
  inputs_.daily = config::OptionValue(stored(config::kDaily), false);
  const auto days = ParseWeekdays(stored(config::kTaskDays));
  inputs_.days = std::holds_alternative<Weekdays>(days) ? std::get<Weekdays>(days) : kEveryDay;
  if (panel_) ShowInputs();
  chooser_.TakeFirst();
}

// The controls take the inputs: the picker's time, the minutes, the mode with its switch, "今天" and the
// first action.
void TaskPanel::ShowInputs() {
  SetPickerTime(Item(ids::kTimePicker), inputs_.hour, inputs_.minute, inputs_.second);
  ::SetWindowTextW(Item(ids::kMinutesBox), inputs_.minutes.c_str());
  ::SendMessageW(Item(ids::kDailyBox), BM_SETCHECK, inputs_.daily ? BST_CHECKED : BST_UNCHECKED, 0);
  days_.SetDays(inputs_.days);
  SetOptionValue(ids::kClockTimeOption, inputs_.clockTimeMode);
  SetOptionValue(ids::kDelayOption, inputs_.delayMode);
  ::SendMessageW(Item(ids::kDayList), CB_SETCURSEL, 0, 0);
  ::SendMessageW(Item(ids::kActionList), CB_SETCURSEL, 0, 0);
}

void TaskPanel::Save() {
  if (panel_) {
    const SYSTEMTIME time = PickerTime(Item(ids::kTimePicker));
    inputs_.hour = time.wHour;
    inputs_.minute = time.wMinute;
    inputs_.second = time.wSecond;
    inputs_.minutes = win::WindowText(Item(ids::kMinutesBox));
    // The condition mode is not kept: the file's mode stays the time mode chosen last.
    if (!OptionSelected(ids::kConditionOption)) {
      inputs_.clockTimeMode = OptionSelected(ids::kClockTimeOption);
      inputs_.delayMode = OptionSelected(ids::kDelayOption);
    }
    inputs_.daily = OptionSelected(ids::kDailyBox);
    if (IsValidWeekdays(days_.Days())) inputs_.days = days_.Days();
  }
  config::WriteSettings(services_.config, {{config::kTaskHour, std::to_wstring(inputs_.hour)},
                                           {config::kTaskMinute, std::to_wstring(inputs_.minute)},
                                           {config::kTaskSecond, std::to_wstring(inputs_.second)},
                                           {config::kTaskDelayMinutes, inputs_.minutes},
                                           {config::kClockTimeMode, inputs_.clockTimeMode ? L"True" : L"False"},
                                           {config::kDelayMode, inputs_.delayMode ? L"True" : L"False"},
                                           {config::kDaily, inputs_.daily ? L"True" : L"False"},
                                           {config::kTaskDays, win::Widen(WeekdaysText(inputs_.days))}});
}

void TaskPanel::Enter(const TaskInputs& inputs) {
  EnsureCreated();
  if (!panel_) return;
  SetOptionValue(inputs.clockTime ? ids::kDelayOption : ids::kClockTimeOption, false);
  SetOptionValue(inputs.clockTime ? ids::kClockTimeOption : ids::kDelayOption, true);
  ::SendMessageW(Item(ids::kDayList), CB_SETCURSEL, inputs.tomorrow ? kDayTomorrow : kDayToday, 0);
  SetPickerTime(Item(ids::kTimePicker), inputs.hour, inputs.minute, inputs.second);
  ::SetWindowTextW(Item(ids::kMinutesBox), inputs.minutes.c_str());
  ::SendMessageW(Item(ids::kDailyBox), BM_SETCHECK, inputs.daily ? BST_CHECKED : BST_UNCHECKED, 0);
  days_.SetDays(inputs.days);
  if (inputs.condition) {
    conditions_.Show(*inputs.condition);
    SetOptionValue(ids::kConditionOption, true);
  }
  EnableDays();
  ::SendMessageW(Item(ids::kActionList), CB_SETCURSEL, static_cast<WPARAM>(system::ListIndexOf(inputs.action)), 0);
  chooser_.Take(inputs.action, inputs.argument);
}

}  // namespace tovrek::scheduler
