#include "scheduler/task_panel.h"

#include <commctrl.h>

#include "scheduler/task_counts.h"
#include "scheduler/task_panel_ids.h"
#include "system/date_text_win.h"
#include "system/task_actions.h"
#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/layout.h"
#include "win/text.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;
using win::Place;

constexpr UINT_PTR kDigitFilterId = 0xD161;

// The minutes box takes digits only (and Backspace, so that a typo can be corrected).
LRESULT CALLBACK DigitFilterProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_CHAR && !AcceptsTypedChar(static_cast<unsigned>(wParam))) return 0;
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(box, DigitFilterProc, kDigitFilterId);
  return ::DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

TaskPanel::TaskPanel(TaskPanelServices& services, std::function<void()> onArm)
    : services_(services), onArm_(std::move(onArm)), chooser_(services.dialogs, services.prompt) {}

void TaskPanel::Attach(HWND host, HFONT plain) {
  host_ = host;
  plain_ = plain;
  chooser_.SetHost(host);
}

void TaskPanel::EnsureCreated() {
  if (panel_ || !host_) return;
  CreateControls();
  ShowInputs();
  ShowNow(services_.clock.Now());
}

void TaskPanel::CreateControls() {
  HWND host = host_;
  HFONT plain = plain_;
  panel_ = win::CreatePanel(host, Place{120, 240, 5895, 3615}, ids::kTaskPanel,
                            win::Backdrop{.picture = services_.picture ? services_.picture() : nullptr,
                                          .strokes = {{win::Stroke::Kind::Rectangle, Place{360, 240, 5295, 1335}},
                                                      {win::Stroke::Kind::Rectangle, Place{360, 1560, 5295, 1215}}}});
  ::ShowWindow(panel_, SW_HIDE);
  // In front of the clock panel, which it covers while shown.
  ::SetWindowPos(panel_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  const UINT dpi = win::DpiOf(host);
  HFONT nowCaption = win::SharedFont({.face = L"楷体_GB2312", .points = 12, .bold = true, .italic = true}, dpi);
  HFONT nowFont = win::SharedFont({.face = L"宋体", .points = 14.25, .bold = true}, dpi);
  HWND panel = panel_;

  win::CreateControl(panel, {.className = WC_BUTTONW,
                             .text = L"定时时间",
                             .place = Place{600, 600, 1335, 255},
                             .id = ids::kClockTimeOption,
                             .style = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                             .font = plain});
  win::CreateControl(panel, {.className = WC_BUTTONW,
                             .text = L"延时时间",
                             .place = Place{600, 1080, 1335, 300},
                             .id = ids::kDelayOption,
                             .style = BS_AUTORADIOBUTTON,
                             .font = plain});
  HWND dayList = win::CreateControl(panel, {.className = WC_COMBOBOXW,
                                            .place = Place{2160, 600, 855, 1500},
                                            .id = ids::kDayList,
                                            .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                                            .font = plain});
  ::SendMessageW(dayList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"今天"));
  ::SendMessageW(dayList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"明天"));
  HWND picker = win::CreateControl(panel, {.className = DATETIMEPICK_CLASSW,
                                           .place = Place{3120, 600, 1215, 270},
                                           .id = ids::kTimePicker,
                                           .style = DTS_TIMEFORMAT | DTS_UPDOWN | WS_TABSTOP,
                                           .font = plain});
  ::SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH:mm:ss"));
  // "重复", right of the time picker, with its days on the row below.
  win::CreateControl(panel, {.className = WC_BUTTONW,
                             .text = L"重复",
                             .place = Place{4440, 600, 735, 255},
                             .id = ids::kDailyBox,
                             .style = BS_AUTOCHECKBOX | WS_TABSTOP,
                             .font = plain});
  days_.Create(panel, ids::kDaysList, ids::kDaysButton, plain);
  HWND minutes = win::CreateControl(panel, {.className = WC_EDITW,
                                            .place = Place{2160, 1080, 1095, 270},
                                            .id = ids::kMinutesBox,
                                            .style = ES_AUTOHSCROLL | WS_TABSTOP,
                                            .exStyle = WS_EX_CLIENTEDGE,
                                            .font = plain});
  ::SetWindowSubclass(minutes, DigitFilterProc, kDigitFilterId, 0);
  win::CreateLabel(panel, L"分钟", Place{3360, 1080, 495, 255}, ids::kMinutesLabel, plain, {.colour = win::kBlue});
  win::CreateLabel(panel, L"设置执行操作", Place{600, 2160, 1575, 255}, ids::kActionLabel, plain, {});
  HWND actionList = win::CreateControl(panel, {.className = WC_COMBOBOXW,
                                               .place = Place{2160, 2160, 2415, 2400},
                                               .id = ids::kActionList,
                                               .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                                               .font = plain});
  for (const system::TaskActionInfo& action : system::kTaskActions)
    ::SendMessageW(actionList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Widen(action.caption).c_str()));
  chooser_.Attach(actionList);
  win::CreateLabel(panel, L"现在时间:", Place{360, 2880, 1455, 255}, ids::kNowCaption, nowCaption, {});
  win::CreateLabel(panel, L"", Place{360, 3165, 5415, 255}, ids::kNowLabel, nowFont, {.changesOften = true});
  win::CreateControl(panel, {.className = WC_BUTTONW,
                             .text = L"执行",
                             .place = Place{4200, 3120, 1455, 375},
                             .id = ids::kArm,
                             .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                             .font = plain});
  // "条件触发" last, each control put in its place in the Tab order.
  conditions_.Create(panel, Item(ids::kDelayOption), minutes, plain, services_.probes);
}

bool TaskPanel::OnCommand(int id, int code, HWND control) {
  if (!panel_ || ::GetParent(control) != panel_) return false;
  switch (id) {
    case ids::kClockTimeOption:
    case ids::kDelayOption:
    case ids::kConditionOption:
      if (code == BN_CLICKED) ModeSwitch(id == ids::kClockTimeOption);
      return true;
    case ids::kMinutesBox:
      if (code == EN_SETFOCUS) ::SendMessageW(control, EM_SETSEL, 0, -1);
      return true;
    case ids::kActionList:
      chooser_.OnListNotice(code);
      return true;
    case ids::kDailyBox:
      if (code == BN_CLICKED) EnableDays();
      return true;
    case ids::kArm:
      // Not while a choice's own dialog is open; an entry still being settled is chosen first.
      if (code == BN_CLICKED && chooser_.ChooseBeforeArming() && onArm_) onArm_();
      return true;
    default:
      return days_.OnCommand(id, code) || conditions_.OnCommand(id, code);
  }
}

std::optional<LRESULT> TaskPanel::OnColour(UINT message, HDC dc, HWND control) {
  if (!panel_ || ::GetParent(control) != panel_) return std::nullopt;
  const int id = ::GetDlgCtrlID(control);
  COLORREF text = 0;
  if (id == ids::kClockTimeOption || id == ids::kDelayOption || id == ids::kDailyBox || id == ids::kConditionOption) {
    ::SetBkColor(dc, win::kWhite);
    return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
  } else if (id == ids::kMinutesBox || id == ids::kConditionMinutesBox || id == ids::kConditionLimitBox) {
    text = win::kRed;
  } else if (id == ids::kDayList || id == ids::kActionList || id == ids::kDaysList || id == ids::kConditionList ||
             id == ids::kProgramBox || message == WM_CTLCOLORLISTBOX) {
    text = win::kBlue;
  } else {
    return std::nullopt;
  }
  // A disabled box asks with WM_CTLCOLORSTATIC and keeps the face colour.
  const int face = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
  ::SetTextColor(dc, text);
  ::SetBkColor(dc, ::GetSysColor(face));
  return reinterpret_cast<LRESULT>(::GetSysColorBrush(face));
}

void TaskPanel::ShowNow(const system::LocalTime& now) {
  if (!panel_) return;
  win::SetWindowTextIfChanged(Item(ids::kNowLabel), system::GeneralDateTimeText(now));
}

void TaskPanel::SetVisible(bool visible, HWND focusAfterHiding) {
  if (!panel_ && !visible) return;
  EnsureCreated();
  if (!visible) win::MoveFocusOutOf(panel_, focusAfterHiding);
  ::ShowWindow(panel_, visible ? SW_SHOW : SW_HIDE);
}

bool TaskPanel::Visible() const { return panel_ && ::IsWindowVisible(panel_) != FALSE; }

bool TaskPanel::OptionSelected(int id) const { return ::SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Selecting an option from code selects it and runs its mode switch, as the user's click does; clearing one
// runs nothing.
void TaskPanel::SetOptionValue(int id, bool value) {
  if (!value) {
    ::SendMessageW(Item(id), BM_SETCHECK, BST_UNCHECKED, 0);
    return;
  }
  for (const int other : {ids::kClockTimeOption, ids::kDelayOption, ids::kConditionOption})
    if (other != id) ::SendMessageW(Item(other), BM_SETCHECK, BST_UNCHECKED, 0);
  ::SendMessageW(Item(id), BM_SETCHECK, BST_CHECKED, 0);
  ModeSwitch(id == ids::kClockTimeOption);
}

void TaskPanel::ModeSwitch(bool clockTime) {
  const bool condition = !clockTime && OptionSelected(ids::kConditionOption);
  conditions_.Enable(condition);
  ::EnableWindow(Item(ids::kMinutesBox), !clockTime && !condition);
  ::EnableWindow(Item(ids::kDayList), clockTime);
  ::EnableWindow(Item(ids::kTimePicker), clockTime);
  ::EnableWindow(Item(ids::kDailyBox), clockTime);
  EnableDays();
}

// The days count only for a repeating time-of-day task.
void TaskPanel::EnableDays() { days_.Enable(OptionSelected(ids::kClockTimeOption) && OptionSelected(ids::kDailyBox)); }

std::optional<TaskDefinition> TaskPanel::Define() {
  EnsureCreated();
  TaskDefinition task;
  if (OptionSelected(ids::kClockTimeOption)) {
    const SYSTEMTIME picked = PickedTime();
    const system::LocalTime now = services_.clock.Now();
    const std::string target = TimeText(picked.wHour, picked.wMinute, picked.wSecond);
    const int day = static_cast<int>(::SendMessageW(Item(ids::kDayList), CB_GETCURSEL, 0, 0));
    const ClockCount counted = CountToClockTime(day, target, TimeText(now.hour, now.minute, now.second));
    if (counted.kind == ClockCount::Kind::TimePassed) {
      services_.dialogs.ShowMessage(Host(), L"您设置的时间已过,请重新设置时间  ", L"提示", MB_OK | MB_ICONEXCLAMATION);
      return std::nullopt;
    }
    task.clockTime = true;
    task.daily = OptionSelected(ids::kDailyBox);
    task.days = task.daily ? days_.Days() : kEveryDay;
    if (!IsValidWeekdays(task.days)) {
      services_.dialogs.ShowMessage(Host(), L"请点击“…”选择重复的星期。", L"提示", MB_OK | MB_ICONEXCLAMATION);
      return std::nullopt;
    }
    task.tomorrow = day == kDayTomorrow;
    task.count = counted.seconds;
    task.targetTime = target;
  } else if (OptionSelected(ids::kDelayOption)) {
    const auto delay = CountDelay(win::Narrow(win::WindowText(Item(ids::kMinutesBox))));
    if (!delay) {
      services_.dialogs.ShowMessage(Host(), L"请输入一个1到300以内的数字！   ", L"提示:", MB_OK | MB_ICONEXCLAMATION);
      HWND box = Item(ids::kMinutesBox);
      ::SetFocus(box);
      ::SendMessageW(box, EM_SETSEL, 0, -1);
      return std::nullopt;
    }
    task.count = *delay;
  } else if (OptionSelected(ids::kConditionOption)) {
    task.condition = DefineCondition();
    if (!task.condition) return std::nullopt;
  } else {
    return std::nullopt;
  }
  const std::optional<TaskAction> action = SelectedAction();
  if (!action || !chooser_.ArgumentReady()) return std::nullopt;
  if (*action == TaskAction::Hibernate && services_.hibernateAllowed && !services_.hibernateAllowed()) {
    services_.dialogs.ShowMessage(Host(), L"系统未启用休眠，无法设置休眠任务。", L"提示", MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  task.action = *action;
  task.argument = win::Narrow(chooser_.Argument());
  return task;
}

}  // namespace tovrek::scheduler
