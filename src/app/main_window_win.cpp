#include "app/main_window.h"

#include <commctrl.h>

#include <string>

#include "app/clock_format.h"
#include "app/control_ids.h"
#include "app/hints.h"
#include "app/product.h"
#include "scheduler/task_panel_ids.h"
#include "win/dialog_keys.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/startup_trace.h"
#include "win/text.h"

namespace tovrek::app {
namespace {

using win::Place;

constexpr wchar_t kIdleCaption[] = L"添加任务";
constexpr wchar_t kBusyCaption[] = L"取消任务";

// The command column, top to bottom: each button's place from the top and its caption.
struct CommandButton {
  int index;
  const wchar_t* caption;
  int top;
};
constexpr CommandButton kCommandColumn[] = {
    {0, L"隐藏程序", 120},  {1, kIdleCaption, 720}, {6, L"屏幕锁定", 1320}, {2, L"网络校时", 1920},
    {3, L"软件设置", 2520}, {4, L"关于软件", 3120}, {5, L"退出软件", 3720},
};

}  // namespace

MainWindow::MainWindow(MainWindowArgs args)
    : args_(std::move(args)),
      taskPanel_(args_.taskPanel, args_.onArm),
      random_(static_cast<std::mt19937::result_type>(args_.clock.MonotonicMs())) {}

// The window goes while the panel, the skin and the backdrop it hands its messages to are still there.
MainWindow::~MainWindow() { Destroy(); }

HWND MainWindow::Control(int id) const {
  for (HWND parent : {hwnd(), taskPanel_.Handle(), clockPanel_.Handle()}) {
    if (!parent) continue;
    if (HWND control = ::GetDlgItem(parent, id)) return control;
  }
  return nullptr;
}

bool MainWindow::Load(bool withControls) {
  CreateArgs args;
  args.className = kMainWindowClass;
  args.title = L"Tovrek2010";
  args.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  args.exStyle = WS_EX_CONTROLPARENT;
  args.icon = args_.icon;
  args.smallIcon = args_.smallIcon;
  if (!Create(args)) return false;
  win::SizeClientAndCentre(hwnd(), 7860, 4245);
  win::MarkStartupStep("main_window");
  // The skin comes first, then the task panel's inputs as they were saved.
  win::ApplySkin(hwnd(), win::SkinStyle::Main);
  win::MarkStartupStep("skin");
  taskPanel_.Restore();
  win::MarkStartupStep("inputs_restored");
  if (withControls) EnsureControls();
  ::SetTimer(hwnd(), ids::kClockTimer, 1000, &MainWindow::ClockTimerProc);
  return true;
}

void MainWindow::ShowAndActivate() {
  ::ShowWindow(hwnd(), ::IsIconic(hwnd()) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void MainWindow::EnsureControls() {
  if (controlsCreated_) return;
  controlsCreated_ = true;
  backdrop_ = win::Backdrop{.picture = args_.background,
                            .strokes = {{win::Stroke::Kind::Line, Place{0, 3910, 6050, 0}, win::kRed}}};
  const UINT dpi = win::DpiOf(hwnd());
  HFONT plain = win::SharedFont({L"宋体", 9.0}, dpi);  // the controls' font
  win::MarkStartupStep("font");
  CreateCommandColumn(plain);
  win::MarkStartupStep("command_column");
  clockPanel_.Create(hwnd(), args_.background, plain);
  win::MarkStartupStep("clock_panel");
  taskPanel_.Attach(hwnd(), plain);
  websiteLine_ = win::CreateLabel(hwnd(), std::wstring(L"软件官方网站:") + win::Widen(kProductWebsite),
                                  Place{120, 4005, 5895, 255}, ids::kWebsiteLabel,
                                  win::SharedFont({.face = L"宋体", .points = 9.0, .underline = true}, dpi),
                                  {.colour = win::kBlue, .border = true, .changesOften = true});
  win::MarkStartupStep("website_line");
  if (args_.onControlsMade) args_.onControlsMade();
}

void MainWindow::CreateCommandColumn(HFONT font) {
  for (const CommandButton& button : kCommandColumn) {
    win::CreateControl(hwnd(), {.className = WC_BUTTONW,
                                .text = button.caption,
                                .place = Place{6120, button.top, 1695, 495},
                                .id = ids::kFirstColumnCommand + button.index,
                                .style = BS_PUSHBUTTON | WS_TABSTOP,
                                .font = font});
  }
}

void MainWindow::SetTaskBusy(bool busy) {
  ::SetWindowTextW(Control(ids::kTaskToggle), busy ? kBusyCaption : kIdleCaption);
}

void MainWindow::ShowTaskPanel(bool visible) {
  taskPanel_.SetVisible(visible, Control(ids::kTaskToggle));
  if (visible) ::SetFocus(Control(scheduler::ids::kClockTimeOption));
}

// The tick comes straight here, past the window procedure and the procedures that watch it (the tray icon's, the
// skin's): under Wine each of those asks the window manager for a window property on every message.
void CALLBACK MainWindow::ClockTimerProc(HWND window, UINT, UINT_PTR, DWORD) {
  if (auto* self = static_cast<MainWindow*>(Window::FromHandle(window))) self->ClockTick();
}

void MainWindow::ClockTick() {
  // The program's windows let go the backdrops they have not painted from for a second (the lock window's
  // covers the screen); the labels keep the pieces behind them.
  win::DropIdleBackdrops();
  if (!controlsCreated_) return;
  const system::LocalTime now = args_.clock.Now();
  clockPanel_.Tick(now, args_.clock.MonotonicMs());
  // A new colour for the website line.
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  const double redDraw = draw(random_);
  const double greenDraw = draw(random_);
  const double blueDraw = draw(random_);
  const RgbColour colour = LabelColourFromDraws(redDraw, greenDraw, blueDraw);
  win::SetLabelColour(websiteLine_, RGB(colour.red, colour.green, colour.blue));
  taskPanel_.ShowNow(now);
}

void MainWindow::ShowHintFor(HWND control) {
  if (!control || ::GetParent(control) != hwnd()) return;
  const int id = ::GetDlgCtrlID(control);
  if (id < ids::kFirstColumnCommand || id > ids::kLock) return;
  const std::string_view hint = HintFor(id - ids::kFirstColumnCommand);
  if (!hint.empty()) clockPanel_.ShowHint(win::Widen(hint));
}

bool MainWindow::OnCommand(int id, int code, HWND control) {
  if (taskPanel_.OnCommand(id, code, control)) return true;
  // Escape (the dialog keys' IDCANCEL; no control has that id) with the focus in the open task panel.
  if (id == IDCANCEL && code == BN_CLICKED && taskPanel_.Visible() && ::IsChild(taskPanel_.Handle(), ::GetFocus())) {
    if (args_.onEscapeInTaskPanel) args_.onEscapeInTaskPanel();
    return true;
  }
  if (id < ids::kFirstColumnCommand || id > ids::kLock || code != BN_CLICKED) return false;
  if (args_.onCommand) args_.onCommand(static_cast<ColumnCommand>(id - ids::kFirstColumnCommand));
  return true;
}

// The clock's tick comes through ClockTimerProc; a tick that comes as a plain timer message is the same tick.
bool MainWindow::OnTimer(UINT_PTR id) {
  if (id != ids::kClockTimer) return false;
  ClockTick();
  return true;
}

void MainWindow::OnClose() {
  if (args_.onClose) args_.onClose();
}

void MainWindow::OnDestroy() { ::KillTimer(hwnd(), ids::kClockTimer); }

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (taskPanel_.OnDeferredMessage(message)) return 0;
  if (LRESULT result = 0; win::HandleBackdropMessage(backdrop_, hwnd(), message, wParam, result)) return result;
  switch (message) {
    case WM_SETCURSOR:
      // The pointer moving over a command button shows its hint. Told by the cursor's message, which a button
      // passes to its parent on each move, rather than by watching the buttons' own messages: a hovered
      // button takes many of those while it tracks the pointer, each one more round trip under Wine.
      if (HIWORD(lParam) == WM_MOUSEMOVE) ShowHintFor(reinterpret_cast<HWND>(wParam));
      break;
    case WM_COPYDATA:
      if (!lParam || !args_.onRequest) return FALSE;
      return args_.onRequest(reinterpret_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? TRUE
                                                                                                               : FALSE;
    case WM_SHOWWINDOW:
      if (wParam) {
        EnsureControls();
      } else {
        // Hidden in the tray, the window keeps no drawn backdrops (about a megabyte); showing draws them again.
        backdrop_.DropCache();
        win::DropPanelBackdrops(hwnd());
      }
      break;
    case WM_ACTIVATE:
      // The focus goes back to the control that had it before a dialog, a message box or the tray took it.
      if (focus_.OnActivate(hwnd(), wParam, nullptr)) return 0;
      break;
    case DM_GETDEFID:
      // Enter presses the focused push button, else "执行" while the task panel shows.
      return win::DefaultButtonReply(hwnd(), taskPanel_.Visible() ? scheduler::ids::kArm : 0);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (auto brush = taskPanel_.OnColour(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return *brush;
      break;
    default:
      break;
  }
  return Window::OnMessage(message, wParam, lParam);
}

}  // namespace tovrek::app
