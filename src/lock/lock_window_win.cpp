#include "lock/lock_window_win.h"

#include <utility>

#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "config/transparency_choice.h"
#include "lock/lock_geometry.h"
#include "lock/transparency.h"
#include "win/layout.h"
#include "win/paths.h"
#include "win/picture.h"
#include "win/skin.h"
#include "win/text.h"
#include "win/window_dc.h"

namespace tovrek::lock {
namespace {

constexpr win::Place kMessagePlace{120, 1200, 4815, 720};
constexpr win::Place kPanelPlace{3960, 2880, 3375, 1095};

// The primary monitor's top-left is (0, 0); the virtual screen covers every monitor.
RECT VirtualScreen() {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}
Size PrimaryScreen() {
  return {static_cast<double>(::GetSystemMetrics(SM_CXSCREEN)), static_cast<double>(::GetSystemMetrics(SM_CYSCREEN))};
}
Point WindowOrigin() {
  const RECT screen = VirtualScreen();
  return {static_cast<double>(screen.left), static_cast<double>(screen.top)};
}

void MoveTo(HWND window, const PixelRect& place) {
  ::SetWindowPos(window, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LockWindow::LockWindow(LockServices& services) : services_(services), session_(services) {
  backdrop_.fill = kBackColour;
}

LockWindow::~LockWindow() { Unload(); }

HWND LockWindow::Control(int id) const {
  if (!IsLoaded()) return nullptr;
  if (HWND control = ::GetDlgItem(hwnd(), id)) return control;
  return panel_ ? ::GetDlgItem(panel_, id) : nullptr;
}

void LockWindow::Load() {
  if (IsLoaded()) return;
  CreateArgs args;
  args.className = kClassName;
  args.title = kCaption;
  // No border and no taskbar button; topmost from the start.
  args.style = WS_POPUP | WS_CLIPCHILDREN;
  args.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  if (!Create(args)) return;
  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  CreateControls();
  Arrange();
  const std::wstring stored = config::ReadSetting(services_.config, config::kLockTransparency);
  SetAlpha(static_cast<uint8_t>(255 - lock::TransparencyAmountFor(config::TransparencyIndex(win::Narrow(stored)))));
}

void LockWindow::CreateControls() {
  const HWND window = hwnd();
  const UINT dpi = win::DpiOf(window);
  messageFont_ = win::SharedFont({.face = L"楷体_GB2312", .points = 36.0, .bold = true}, dpi);
  panelFont_ = win::SharedFont({.face = L"宋体", .points = 10.5}, dpi);
  panelBoldFont_ = win::SharedFont({.face = L"宋体", .points = 10.5, .bold = true}, dpi);

  // The picture is the window's own backdrop (the image that covers the screen); the message lies on it.
  const HWND message =
      win::CreateLabel(window, L"", kMessagePlace, kMessageLabel, messageFont_, {.colour = win::kRed, .centred = true});
  ::ShowWindow(message, SW_HIDE);

  win::Backdrop panelBackdrop;
  panelBackdrop.fill = kBackColour;
  panel_ = win::CreatePanel(window, kPanelPlace, kPasswordPanel, panelBackdrop);
  ::SetWindowTextW(panel_, L"锁屏设置:");
  win::CreateLabel(panel_, L"锁屏设置:", {0, 0, 1215, 255}, kPanelCaption, panelBoldFont_, {.colour = win::kRed});
  win::CreateLabel(panel_, kPromptText, {0, 480, 2055, 255}, kPromptLabel, panelFont_, {.colour = win::kRed});
  const HWND passwordBox = win::CreateControl(panel_, {.className = L"EDIT",
                                                       .place = {0, 720, 1455, 330},
                                                       .id = kPasswordBox,
                                                       .style = WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
                                                       .exStyle = WS_EX_CLIENTEDGE,
                                                       .font = panelFont_});
  ::SendMessageW(passwordBox, EM_SETPASSWORDCHAR, L'*', 0);
  win::CreateControl(panel_, {.text = kLockCaption,
                              .place = {1560, 720, 855, 350},
                              .id = kLockButton,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = panelFont_});
  win::CreateControl(panel_, {.text = L"退出",
                              .place = {2520, 720, 855, 350},
                              .id = kQuitButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = panelFont_});
}

// Over every monitor, with the panel and the message on the primary one.
void LockWindow::Arrange() {
  CoverScreen();
  PlacePanel();
  PlaceMessage();
}

void LockWindow::CoverScreen() {
  const RECT screen = VirtualScreen();
  ::SetWindowPos(hwnd(), nullptr, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void LockWindow::PlacePanel() {
  const UINT dpi = win::DpiOf(hwnd());
  const Size size{static_cast<double>(win::TwipsToPixels(kPanelPlace.width, dpi)),
                  static_cast<double>(win::TwipsToPixels(kPanelPlace.height, dpi))};
  MoveTo(panel_, PlaceInWindow(PanelPosition(PrimaryScreen(), size), size, WindowOrigin()));
}

void LockWindow::PlaceMessage() {
  // Centred on the text it shows, so it is placed again whenever the text is given.
  const HWND message = Control(kMessageLabel);
  const SIZE extent = win::TextExtent(message, messageFont_, win::WindowText(message));
  const Size size{static_cast<double>(extent.cx), static_cast<double>(extent.cy)};
  MoveTo(message, PlaceInWindow(MessagePosition(PrimaryScreen(), size), size, WindowOrigin()));
}

void LockWindow::SetAlpha(uint8_t alpha) {
  const LONG_PTR exStyle = ::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE);
  ::SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(hwnd(), 0, alpha, LWA_ALPHA);
}

void LockWindow::ApplyTransparency(uint8_t amount) {
  Load();
  if (!IsLoaded()) return;
  // Never more than the list's last choice takes.
  const uint8_t most = lock::TransparencyAmountFor(config::kTransparencyChoices - 1);
  SetAlpha(static_cast<uint8_t>(255 - (amount < most ? amount : most)));
}

void LockWindow::Open() {
  Load();
  if (!IsLoaded()) return;
  ::SetWindowTextW(Control(kMessageLabel), config::ReadSetting(services_.config, config::kLockMessage).c_str());
  PlaceMessage();
  LoadPicture();
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void LockWindow::LoadPicture() {
  // The chosen picture when that file loads, else the stock one beside the program, else none.
  const std::wstring chosen = config::ReadSetting(services_.config, config::kLockPicture);
  win::UniqueBitmap picture;
  if (win::IsFile(chosen)) picture = win::LoadPictureFile(chosen);
  if (const std::wstring stock = win::JoinPath(services_.appFolder, kStockPicture); !picture && win::IsFile(stock))
    picture = win::LoadPictureFile(stock);
  picture_ = std::move(picture);
  backdrop_.picture = picture_.get();
  backdrop_.DropCache();
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool LockWindow::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED) return false;
  if (id == kLockButton) {
    PressLockButton();
  } else if ((id == kQuitButton || id == IDCANCEL) && session_.MayLeave()) {  // "退出", or Escape
    Leave();
  }
  return true;
}

bool LockWindow::OnTimer(UINT_PTR id) {
  if (session_.OnTimer(hwnd(), id) == LockSession::Tick::HidePanel) HidePanel();
  return true;
}

void LockWindow::OnDestroy() { session_.End(hwnd()); }

void LockWindow::PressLockButton() {
  std::wstring typed = win::WindowText(Control(kPasswordBox));
  if (session_.IsLocked()) {
    Unlock(std::move(typed));
  } else {
    Lock(std::move(typed));
  }
}

void LockWindow::Lock(std::wstring typed) {
  const HWND passwordBox = Control(kPasswordBox);
  switch (session_.Lock(hwnd(), std::move(typed))) {
    case LockSession::LockResult::NoPassword:
      ::SetFocus(passwordBox);
      break;
    case LockSession::LockResult::NoFilter:
      // Unlocked, and the user is told why.
      ::SetWindowTextW(passwordBox, L"");
      services_.dialogs.ShowMessage(hwnd(), kNoFilterText, L"提示", MB_OK | MB_ICONEXCLAMATION);
      if (IsLoaded()) ::SetFocus(Control(kPasswordBox));
      break;
    case LockSession::LockResult::Locked:
      ShowLocked();
      break;
  }
}

// The message comes up; the panel now asks for the password that unlocks, and only that leaves.
void LockWindow::ShowLocked() {
  const HWND message = Control(kMessageLabel);
  win::SetLabelColour(message, win::kRed);
  ::ShowWindow(message, SW_SHOW);
  ::ShowWindow(Control(kPromptLabel), SW_HIDE);
  const HWND passwordBox = Control(kPasswordBox);
  ::SetWindowTextW(passwordBox, L"");
  ::SetFocus(passwordBox);
  ::EnableWindow(Control(kQuitButton), FALSE);
  ::SetWindowTextW(Control(kLockButton), kUnlockCaption);
}

void LockWindow::Unlock(std::wstring typed) {
  if (session_.Unlock(hwnd(), std::move(typed))) {
    Leave();
    return;
  }
  const HWND prompt = Control(kPromptLabel);
  ::ShowWindow(prompt, SW_SHOW);
  ::SetWindowTextW(prompt, kWrongPasswordText);
  ::SetWindowTextW(Control(kPasswordBox), L"");
  ::SetFocus(Control(kPasswordBox));
}

void LockWindow::Leave() {
  Unload();
  session_.ReturnToMainWindow();
}

void LockWindow::Unload() { Destroy(); }

void LockWindow::ShowPanel() {
  if (!panel_ || ::IsWindowVisible(panel_)) return;
  ::ShowWindow(panel_, SW_SHOW);
  // Hiding took the focus from the password box; what is typed now goes there again.
  ::SetFocus(Control(kPasswordBox));
}

void LockWindow::HidePanel() {
  // The focus leaves the hidden box for the window itself, where Enter and Space show the panel again.
  win::MoveFocusOutOf(panel_, hwnd());
  ::ShowWindow(panel_, SW_HIDE);
}

// Where the focus goes on activation when no shown control kept it: the password box while the panel is
// shown, else the window itself.
HWND LockWindow::FirstFocus() const { return panel_ && ::IsWindowVisible(panel_) ? Control(kPasswordBox) : nullptr; }

// The hidden panel comes back with any key typed on the window itself, a click on the picture or one on the
// message. True when `message` is handled; `result` holds the reply.
bool LockWindow::ShowPanelOnRequest(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_GETDLGCODE:
      // With the focus on the window itself (the panel hidden), Enter and Space come as characters.
      result = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
      return true;
    case WM_CHAR:
      // Any key shows the panel, and what it types goes into the password box: a password typed blind while
      // the panel was hidden is all there when Enter is pressed. Enter itself only shows the panel.
      ShowPanel();
      if (wParam == L'\b' || (wParam >= L' ' && wParam != 0x7F))
        ::SendMessageW(Control(kPasswordBox), WM_CHAR, wParam, lParam);
      return true;
    case WM_LBUTTONDOWN:
      ShowPanel();
      return true;
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) == WM_LBUTTONDOWN) ShowPanel();
      return false;  // the default handling goes on
    default:
      return false;
  }
}

LRESULT LockWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ShowPanelOnRequest(message, wParam, lParam, result)) return result;
  switch (message) {
    case DM_GETDEFID:
      // Enter presses the focused "退出", else "锁屏"/"解锁".
      return win::DefaultButtonReply(hwnd(), kLockButton);
    case WM_ACTIVATE:
      // Back to the control that had the focus, unless it is hidden now.
      if (focus_.OnActivate(hwnd(), wParam, FirstFocus())) return 0;
      break;
    case WM_SHOWWINDOW:
      session_.OnShown(hwnd(), wParam != FALSE);
      break;
    case WM_DISPLAYCHANGE:
      Arrange();
      break;
    case WM_ENDSESSION:
      // The Windows session ends (log-off while locked): let go of everything on the way out.
      if (wParam) Unload();
      return 0;
    default:
      if (win::HandleBackdropMessage(backdrop_, hwnd(), message, wParam, result)) return result;
      break;
  }
  return win::Window::OnMessage(message, wParam, lParam);
}

void LockWindow::OnDestroyed() {
  // The controls are gone; so may be their fonts and the picture.
  panel_ = nullptr;
  focus_.Reset();
  messageFont_ = nullptr;
  panelFont_ = nullptr;
  panelBoldFont_ = nullptr;
  backdrop_.picture = nullptr;
  backdrop_.DropCache();
  picture_.reset();
}

}  // namespace tovrek::lock
