#include "app/main_window.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/clock_format.h"
#include "app/config/settings_keys.h"
#include "app/config/conversions.h"
#include "app/config/settings_win.h"
#include "app/control_ids.h"
#include "app/hints.h"
#include "app/product.h"
#include "win/skin.h"
#include "scheduler/reminder_window_win.h"
#include "scheduler/warning_window_win.h"
#include "system/power_win.h"
#include "tray/tray_icon.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/text.h"

namespace tovrek::app {
namespace {

using win::Place;

constexpr wchar_t kMainClass[] = L"Tovrek2010.FrmMain";
constexpr UINT_PTR kHintSubclassId = 0x417;

// The command column, top to bottom: the control-array index of each button and its caption.
struct CommandButton {
  int index;
  const wchar_t* caption;
  int top;
};
constexpr CommandButton kCommandColumn[] = {
    {0, L"隐藏程序", 120},  {1, L"添加任务", 720},  {6, L"屏幕锁定", 1320}, {2, L"网络校时", 1920},
    {3, L"软件设置", 2520}, {4, L"关于软件", 3120}, {5, L"退出软件", 3720},
};

LRESULT CALLBACK CommandButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR owner) {
  if (message == WM_MOUSEMOVE) {
    const int index = ::GetDlgCtrlID(button) - ids::kCommand1;
    ::SendMessageW(reinterpret_cast<HWND>(owner), WM_APP, static_cast<WPARAM>(index), 0);
  } else if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(button, CommandButtonProc, kHintSubclassId);
  }
  return ::DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

FrmMain::FrmMain(AppServices& services)
    : services_(services), random_(static_cast<std::mt19937::result_type>(services.clock.MonotonicMs())) {}

FrmMain::~FrmMain() {
  if (hwnd() && tray::TrayIconInstalled()) tray::RemoveTrayIcon();
}

HWND FrmMain::Control(int id) const {
  for (HWND parent : {hwnd(), taskPanel_, clockPanel_}) {
    if (!parent) continue;
    if (HWND control = ::GetDlgItem(parent, id)) return control;
  }
  return nullptr;
}

bool FrmMain::Load() {
  CreateArgs args;
  args.className = kMainClass;
  args.title = L"Tovrek2010";
  args.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  args.exStyle = WS_EX_CONTROLPARENT;
  args.icon = services_.icon;
  if (!Create(args)) return false;
  win::SizeClientAndCentre(hwnd(), 7860, 4245);
  CreateControls();

  // 1. The skin comes first.
  win::ApplySkin(hwnd(), win::SkinStyle::Main);
  // 2-5. The task panel's inputs as they were saved.
  RestoreTaskInputs();
  // 6-7. Two settings, read once for this run.
  startHidden_ = config::CheckValue(win::Narrow(Setting(config::kCk2)), 0);
  warnBeforePowerAction_ = config::CheckValue(win::Narrow(Setting(config::kCk6)), 1);
  // 8. "今天"
  ::SendMessageW(Control(ids::kDayList), CB_SETCURSEL, 0, 0);
  // 9. The first action; choosing it from here runs ChooseAction as the user's choice does.
  ::SendMessageW(Control(ids::kActionList), CB_SETCURSEL, 0, 0);
  ChooseAction();
  // 10. One instance only.
  if (services_.anotherInstanceRunning && services_.anotherInstanceRunning()) {
    services_.dialogs.ShowMessage(nullptr, L"Tovrek2010已启动！", L"重复启动", MB_OK);
    services_.endProcess();
    return false;
  }
  // 11-12. The tray icon and its tip.
  tray::AddTrayIcon(hwnd(), menu_.get());
  tray::SetTrayTip(win::Widen(kTrayTip));

  ::SetTimer(hwnd(), ids::kTmrNow, 1000, nullptr);
  if (startHidden_ != 1) {
    ::ShowWindow(hwnd(), SW_SHOW);
    ::UpdateWindow(hwnd());
  }
  return true;
}

void FrmMain::CreateControls() {
  const UINT dpi = win::DpiOf(hwnd());
  backdrop_ = win::Backdrop{.picture = services_.background,
                            .strokes = {{win::Stroke::Kind::Line, Place{0, 3910, 6050, 0}, win::kRed}}};
  fonts_.push_back(win::MakeFont({L"宋体", 9.0}, dpi));  // fonts_[0]: the controls' font
  CreateCommandColumn();
  CreateClockPanel();
  CreateTaskPanel();

  fonts_.push_back(win::MakeFont({.face = L"宋体", .points = 9.0, .underline = true}, dpi));
  win::CreateLabel(hwnd(), std::wstring(L"软件官方网站:") + win::Widen(kProductWebsite), Place{120, 4005, 5895, 255},
                   ids::kWebsiteLabel, fonts_.back().get(), {.colour = win::kBlue, .border = true});
  CreateMenu();
}

void FrmMain::CreateCommandColumn() {
  for (const CommandButton& button : kCommandColumn) {
    HWND control = win::CreateControl(hwnd(), {.className = WC_BUTTONW,
                                               .text = button.caption,
                                               .place = Place{6120, button.top, 1695, 495},
                                               .id = ids::kCommand1 + button.index,
                                               .style = BS_PUSHBUTTON | WS_TABSTOP,
                                               .font = fonts_[0].get()});
    ::SetWindowSubclass(control, CommandButtonProc, kHintSubclassId, reinterpret_cast<DWORD_PTR>(hwnd()));
  }
}

void FrmMain::CreateMenu() {
  menu_.reset(::CreatePopupMenu());
  HMENU menu = menu_.get();
  ::AppendMenuW(menu, MF_STRING, ids::kMnuShow, L"显示程序");
  ::AppendMenuW(menu, MF_STRING, ids::kMnuHide, L"隐藏程序");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, ids::kMnuShut, L"关闭计算机");
  ::AppendMenuW(menu, MF_STRING, ids::kMnuReboot, L"重启计算机");
  ::AppendMenuW(menu, MF_STRING, ids::kMnuLog, L"注销计算机");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, ids::kMnuSet, L"软件设置");
  ::AppendMenuW(menu, MF_STRING, ids::kMnuNet, L"软件官网");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, ids::kMnuQuit, L"退出软件");
}

std::wstring FrmMain::Setting(const config::SettingKey& key) const { return config::ReadSetting(services_.config, key); }

int FrmMain::Message(const std::wstring& text, const std::wstring& title, unsigned style) {
  return services_.dialogs.ShowMessage(hwnd(), text, title, style);
}

void FrmMain::QuitProgram() {
  if (TaskRunning() && Message(L"您有任务在运行,是否确定退出程序？", L"提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  tray::RemoveTrayIcon();
  services_.endProcess();
}

void FrmMain::RequestClose() {
  if (Message(L"您是否要退出本软件  ", L"提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  tray::RemoveTrayIcon();
  if (win::SkinAttached(hwnd())) win::ResetSkin(hwnd());
  SaveTaskInputs();
  services_.endProcess();
}

void FrmMain::ShowHint(int index) {
  const std::string_view hint = HintFor(index);
  if (!hint.empty()) win::SetWindowTextIfChanged(Control(ids::kHint), win::Widen(hint));
}

void FrmMain::PowerRequest(unsigned flags) {
  if (system::RequestPowerAction(services_.power, flags)) return;
  const wchar_t* what = flags == 12 ? L"关闭计算机" : flags == 6 ? L"重启计算机" : L"注销计算机";
  Message(std::wstring(L"系统拒绝了") + what + L"的请求，请确认您有此权限后重试。", L"提示",
          MB_OK | MB_ICONEXCLAMATION);
}

void FrmMain::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case ids::kHide:
    case ids::kMnuHide:
      ::ShowWindow(hwnd(), SW_HIDE);
      return;
    case ids::kMnuShow:
      ::ShowWindow(hwnd(), SW_SHOW);
      return;
    case ids::kTaskToggle:
      ToggleTaskPanel();
      return;
    case ids::kQuit:
    case ids::kMnuQuit:
      QuitProgram();
      return;
    case ids::kMnuShut:
      PowerRequest(12);
      return;
    case ids::kMnuReboot:
      PowerRequest(6);
      return;
    case ids::kMnuLog:
      PowerRequest(4);
      return;
    case ids::kMnuNet:
      services_.launcher.OpenAddress(win::Widen(kProductWebsite));
      return;
    case ids::kOption1:
    case ids::kOption2:
      if (code == BN_CLICKED) ModeSwitch(id == ids::kOption1);
      return;
    case ids::kMinutesBox:
      if (code == EN_SETFOCUS) ::SendMessageW(control, EM_SETSEL, 0, -1);
      return;
    case ids::kActionList:
      // The user's pick: from the open list (SELENDOK) or with the keys while it is closed (SELCHANGE).
      if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !::SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0)))
        ChooseAction();
      return;
    case ids::kArm:
      ArmTask();
      return;
    default:
      return;
  }
}

void FrmMain::OnTimer(UINT_PTR id) {
  if (id == ids::kTmrNow) {
    ClockTick();
  } else if (id == ids::kTimer1 || id == ids::kTimer2) {
    if (id == runningTimer_) CountdownTick();
  }
}

LRESULT FrmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_APP:  // the pointer moved over a command button
      ShowHint(static_cast<int>(wParam));
      return 0;
    case WM_CLOSE:
      RequestClose();
      return 0;
    case DM_GETDEFID:
      // Enter presses "执行" while the task panel is shown, as its default button.
      if (taskPanel_ && ::IsWindowVisible(taskPanel_)) return MAKELONG(ids::kArm, DC_HASDEFID);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      COLORREF text = 0;
      if (id == ids::kOption1 || id == ids::kOption2) {
        ::SetBkColor(dc, win::kWhite);
        return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
      } else if (id == ids::kMinutesBox) {
        text = win::kRed;
      } else if (id == ids::kDayList || id == ids::kActionList || message == WM_CTLCOLORLISTBOX) {
        text = win::kBlue;
      } else {
        break;
      }
      // A disabled box asks with WM_CTLCOLORSTATIC and keeps the face colour.
      const int face = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
      ::SetTextColor(dc, text);
      ::SetBkColor(dc, ::GetSysColor(face));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(face));
    }
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
      backdrop_.Paint(hwnd(), reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_DESTROY:
      ::KillTimer(hwnd(), ids::kTmrNow);
      break;
    default:
      break;
  }
  return Window::OnMessage(message, wParam, lParam);
}

}  // namespace tovrek::app
