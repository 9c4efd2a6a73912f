// The task panel of the main window: defining, arming, counting down and carrying out the one task.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/config/conversions.h"
#include "app/config/settings_win.h"
#include "app/control_ids.h"
#include "app/main_window.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/task_counts.h"
#include "scheduler/task_texts.h"
#include "scheduler/warning_window_win.h"
#include "system/power_flags.h"
#include "win/controls.h"
#include "win/text.h"

namespace tovrek::app {
namespace {

using win::Place;
namespace ta = system::task_action;

constexpr UINT_PTR kDigitFilterId = 0xD161;
constexpr wchar_t kIdleCaption[] = L"添加任务";
constexpr wchar_t kBusyCaption[] = L"取消任务";
constexpr const wchar_t* kActions[] = {L"关闭计算机", L"重启计算机", L"注销计算机",
                                       L"打开程序",   L"打开网页",   L"消息提醒"};

// The minutes box takes digits only (and Backspace, so that a typo can be corrected).
LRESULT CALLBACK DigitFilterProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_CHAR && !scheduler::AcceptsTypedChar(static_cast<unsigned>(wParam))) return 0;
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(box, DigitFilterProc, kDigitFilterId);
  return ::DefSubclassProc(box, message, wParam, lParam);
}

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

void FrmMain::CreateTaskPanel() {
  taskPanel_ = win::CreatePanel(hwnd(), Place{120, 240, 5895, 3615}, ids::kTaskPanel,
                                win::Backdrop{.picture = services_.taskPanelPicture,
                                              .strokes = {{win::Stroke::Kind::Rectangle, Place{360, 240, 5295, 1335}},
                                                          {win::Stroke::Kind::Rectangle, Place{360, 1560, 5295, 1215}}}});
  ::ShowWindow(taskPanel_, SW_HIDE);
  // In front of the clock panel, which it covers while shown.
  ::SetWindowPos(taskPanel_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  const UINT dpi = win::DpiOf(hwnd());
  HFONT plain = fonts_[0].get();
  fonts_.push_back(win::MakeFont({.face = L"楷体_GB2312", .points = 12, .bold = true, .italic = true}, dpi));
  HFONT nowCaption = fonts_.back().get();
  fonts_.push_back(win::MakeFont({.face = L"宋体", .points = 14.25, .bold = true}, dpi));
  HFONT nowFont = fonts_.back().get();
  HWND panel = taskPanel_;

  win::CreateControl(panel, {.className = WC_BUTTONW, .text = L"定时时间", .place = Place{600, 600, 1335, 255},
                             .id = ids::kOption1, .style = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, .font = plain});
  win::CreateControl(panel, {.className = WC_BUTTONW, .text = L"延时时间", .place = Place{600, 1080, 1335, 300},
                             .id = ids::kOption2, .style = BS_AUTORADIOBUTTON, .font = plain});
  HWND dayList = win::CreateControl(panel, {.className = WC_COMBOBOXW, .place = Place{2160, 600, 855, 1500},
                                            .id = ids::kDayList,
                                            .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                                            .font = plain});
  ::SendMessageW(dayList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"今天"));
  ::SendMessageW(dayList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"明天"));
  HWND picker = win::CreateControl(panel, {.className = DATETIMEPICK_CLASSW, .place = Place{3120, 600, 1215, 270},
                                           .id = ids::kTimePicker,
                                           .style = DTS_TIMEFORMAT | DTS_UPDOWN | WS_TABSTOP, .font = plain});
  ::SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH:mm:ss"));
  HWND minutes = win::CreateControl(panel, {.className = WC_EDITW, .place = Place{2160, 1080, 1095, 270},
                                            .id = ids::kMinutesBox, .style = ES_AUTOHSCROLL | WS_TABSTOP,
                                            .exStyle = WS_EX_CLIENTEDGE, .font = plain});
  ::SetWindowSubclass(minutes, DigitFilterProc, kDigitFilterId, 0);
  win::CreateLabel(panel, L"分钟", Place{3360, 1080, 495, 255}, ids::kMinutesLabel, plain, {.colour = win::kBlue});
  win::CreateLabel(panel, L"设置执行操作", Place{600, 2160, 1575, 255}, ids::kActionLabel, plain, {});
  HWND actionList = win::CreateControl(panel, {.className = WC_COMBOBOXW, .place = Place{2160, 2160, 2415, 2400},
                                               .id = ids::kActionList,
                                               .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, .font = plain});
  for (const wchar_t* action : kActions)
    ::SendMessageW(actionList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(action));
  win::CreateLabel(panel, L"现在时间:", Place{360, 2880, 1455, 255}, ids::kNowCaption, nowCaption, {});
  win::CreateLabel(panel, L"", Place{360, 3165, 5415, 255}, ids::kNowLabel, nowFont, {});
  win::CreateControl(panel, {.className = WC_BUTTONW, .text = L"执行", .place = Place{4200, 3120, 1455, 375},
                             .id = ids::kArm, .style = BS_DEFPUSHBUTTON | WS_TABSTOP, .font = plain});
}

void FrmMain::RestoreTaskInputs() {
  SetPickerTime(Control(ids::kTimePicker), config::PickerHour(win::Narrow(Setting(config::kDtHh))),
                config::PickerMinute(win::Narrow(Setting(config::kDtMm))),
                config::PickerSecond(win::Narrow(Setting(config::kDtSs))));
  ::SetWindowTextW(Control(ids::kMinutesBox), Setting(config::kTxtMm).c_str());
  SetOptionValue(ids::kOption1, config::OptionValue(win::Narrow(Setting(config::kOpt1)), true));
  SetOptionValue(ids::kOption2, config::OptionValue(win::Narrow(Setting(config::kOpt2)), false));
}

void FrmMain::SaveTaskInputs() {
  const SYSTEMTIME time = PickerTime(Control(ids::kTimePicker));
  config::WriteSettings(services_.config, {{config::kDtHh, std::to_wstring(time.wHour)},
                                          {config::kDtMm, std::to_wstring(time.wMinute)},
                                          {config::kDtSs, std::to_wstring(time.wSecond)},
                                          {config::kTxtMm, win::WindowText(Control(ids::kMinutesBox))},
                                          {config::kOpt1, OptionSelected(ids::kOption1) ? L"True" : L"False"},
                                          {config::kOpt2, OptionSelected(ids::kOption2) ? L"True" : L"False"}});
}

bool FrmMain::OptionSelected(int id) const {
  return ::SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Selecting an option from code selects it and runs its mode switch, as the user's click does;
// clearing one runs nothing.
void FrmMain::SetOptionValue(int id, bool value) {
  if (!value) {
    ::SendMessageW(Control(id), BM_SETCHECK, BST_UNCHECKED, 0);
    return;
  }
  const int other = id == ids::kOption1 ? ids::kOption2 : ids::kOption1;
  ::SendMessageW(Control(other), BM_SETCHECK, BST_UNCHECKED, 0);
  ::SendMessageW(Control(id), BM_SETCHECK, BST_CHECKED, 0);
  ModeSwitch(id == ids::kOption1);
}

void FrmMain::ModeSwitch(bool clockTime) {
  ::EnableWindow(Control(ids::kMinutesBox), !clockTime);
  ::EnableWindow(Control(ids::kDayList), clockTime);
  ::EnableWindow(Control(ids::kTimePicker), clockTime);
}

int FrmMain::TaskAction() const {
  return static_cast<int>(::SendMessageW(Control(ids::kActionList), CB_GETCURSEL, 0, 0));
}

bool FrmMain::TaskRunning() const { return runningTimer_ != 0; }

scheduler::TickTime FrmMain::Now() const {
  return {services_.clock.MonotonicMs(), services_.clock.AwakeMs()};
}

void FrmMain::ChooseAction() {
  const int action = TaskAction();
  if (system::IsPowerAction(action)) {
    actionName_ = kActions[action];
  } else if (action == ta::kRunProgram) {
    taskArgument_ = services_.dialogs.OpenFileName(hwnd(), L"可执行程序(*.exe)|*.exe");
  } else if (action == ta::kOpenAddress || action == ta::kShowReminder) {
    const wchar_t* caption = action == ta::kOpenAddress ? L"请输入您要打开的网址" : L"请输入您要提醒的消息";
    if (services_.prompt) {
      if (auto text = services_.prompt(hwnd(), caption)) taskArgument_ = *text;
    }
  }
}

void FrmMain::ToggleTaskPanel() {
  HWND toggle = Control(ids::kTaskToggle);
  if (win::WindowText(toggle) == kIdleCaption) {
    ::SetWindowTextW(toggle, kBusyCaption);
    ::ShowWindow(taskPanel_, SW_SHOW);
  } else {
    CancelTask();
    ::ShowWindow(taskPanel_, SW_HIDE);
  }
}

void FrmMain::CancelTask() {
  ::SetWindowTextW(Control(ids::kTaskToggle), kIdleCaption);
  ::KillTimer(hwnd(), ids::kTimer1);
  ::KillTimer(hwnd(), ids::kTimer2);
  runningTimer_ = 0;
  countdown_.Cancel();
  HWND timeLeft = Control(ids::kTimeLeft);
  ::SetWindowTextW(timeLeft, L"");
  ::ShowWindow(timeLeft, SW_HIDE);
}

// A program or an address task needs its argument: refuse to arm one that would do nothing at zero.
bool FrmMain::TaskArgumentReady() {
  const int action = TaskAction();
  if (!taskArgument_.empty() || (action != ta::kRunProgram && action != ta::kOpenAddress)) return true;
  Message(action == ta::kRunProgram ? L"请先选择要打开的程序！" : L"请先输入要打开的网址！", L"提示",
          MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void FrmMain::ArmTask() {
  UINT_PTR timer = 0;
  int64_t count = 0;
  if (OptionSelected(ids::kOption1)) {
    const SYSTEMTIME picked = PickerTime(Control(ids::kTimePicker));
    const system::LocalTime now = services_.clock.Now();
    targetTimeText_ = win::Widen(scheduler::TimeText(picked.wHour, picked.wMinute, picked.wSecond));
    nowTimeText_ = win::Widen(scheduler::TimeText(now.hour, now.minute, now.second));
    const int day = static_cast<int>(::SendMessageW(Control(ids::kDayList), CB_GETCURSEL, 0, 0));
    const scheduler::ClockCount counted =
        scheduler::CountToClockTime(day, win::Narrow(targetTimeText_), win::Narrow(nowTimeText_));
    if (counted.kind == scheduler::ClockCount::Kind::TimePassed) {
      Message(L"您设置的时间已过,请重新设置时间  ", L"提示", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    timer = ids::kTimer2;
    count = counted.seconds;
  } else if (OptionSelected(ids::kOption2)) {
    const auto delay = scheduler::CountDelay(win::Narrow(win::WindowText(Control(ids::kMinutesBox))));
    if (!delay) {
      Message(L"请输入一个1到300以内的数字！   ", L"提示:", MB_OK | MB_ICONEXCLAMATION);
      HWND box = Control(ids::kMinutesBox);
      ::SetFocus(box);
      ::SendMessageW(box, EM_SETSEL, 0, -1);
      return;
    }
    timer = ids::kTimer1;
    count = *delay;
  } else {
    return;
  }
  if (!TaskArgumentReady()) return;

  countdown_.Arm(Now(), count, system::IsPowerAction(TaskAction()), warnBeforePowerAction_ == 1);
  runningTimer_ = timer;
  ::SetTimer(hwnd(), timer, 1000, nullptr);
  ::ShowWindow(taskPanel_, SW_HIDE);
  ::ShowWindow(Control(ids::kTimeLeft), SW_SHOW);
}

void FrmMain::CountdownTick() {
  const scheduler::Countdown::Tick tick = countdown_.OnTick(Now());
  if (tick.secondsLeft)
    win::SetWindowTextIfChanged(Control(ids::kTimeLeft), win::Widen(scheduler::CountdownText(*tick.secondsLeft)));
  if (tick.openWarning) ShowWarning();
  if (tick.dispatch) DispatchTask();
}

void FrmMain::DispatchTask() {
  // The task runs exactly once: its timer stops before anything can take time or ask a question.
  ::KillTimer(hwnd(), runningTimer_);
  runningTimer_ = 0;
  const int action = TaskAction();
  bool started = true;
  if (action == ta::kShowReminder) {
    ShowReminder();
  } else if (action == ta::kRunProgram) {
    started = services_.launcher.RunProgram(taskArgument_);
  } else if (action == ta::kOpenAddress) {
    services_.launcher.OpenAddress(taskArgument_);
  } else {
    RunPowerAction();
  }
  ::SetWindowTextW(Control(ids::kTaskToggle), kIdleCaption);
  ::ShowWindow(Control(ids::kTimeLeft), SW_HIDE);
  if (!started) Message(L"无法启动程序：" + taskArgument_, L"提示", MB_OK | MB_ICONEXCLAMATION);
}

void FrmMain::ShowWarning() {
  if (!warning_)
    warning_ = std::make_unique<scheduler::FrmShut>(services_.background, services_.icon, [this] { CancelTask(); });
  warning_->Show(actionName_);
}

void FrmMain::ShowReminder() {
  if (!reminder_) reminder_ = std::make_unique<scheduler::FrmTx>(services_.background, services_.icon);
  reminder_->Show(taskArgument_);
}

void FrmMain::RunPowerAction() {
  if (const auto flags = system::PowerFlagsFor(TaskAction())) PowerRequest(*flags);
}

}  // namespace tovrek::app
