#include "lock/lock_window_win.h"

#include <utility>

#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "config/transparency_choice.h"
#include "lock/transparency.h"
#include "lock/lock_geometry.h"
#include "win/layout.h"
#include "win/picture.h"
#include "win/skin.h"
#include "win/text.h"

namespace tovrek::lock {
namespace {

constexpr win::Place kMessagePlace{120, 1200, 4815, 720};
constexpr win::Place kPanelPlace{3960, 2880, 3375, 1095};

// Overwrites a password's characters before the text lets its buffer go.
void Wipe(std::wstring& text) {
  if (!text.empty()) ::SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
  text.clear();
}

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

// The size `text` takes in `font`, drawn on one line.
Size TextSize(HWND window, HFONT font, const std::wstring& text) {
  HDC dc = ::GetDC(window);
  SIZE extent{};
  {
    win::ScopedSelect select(dc, font);
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  }
  ::ReleaseDC(window, dc);
  return {static_cast<double>(extent.cx), static_cast<double>(extent.cy)};
}

std::wstring InFolder(const std::wstring& folder, const wchar_t* name) {
  if (folder.empty()) return name;
  const wchar_t last = folder.back();
  return folder + ((last == L'\\' || last == L'/') ? L"" : L"\\") + name;
}

bool IsFile(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring DefaultTaskManagerPath() {
  wchar_t windows[MAX_PATH]{};
  const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  // A 32-bit program on 64-bit Windows is sent to the 32-bit system folder; "Sysnative" names the real one.
  BOOL wow64 = FALSE;
  if (!::IsWow64Process(::GetCurrentProcess(), &wow64)) wow64 = FALSE;
  return InFolder(windows, wow64 ? L"Sysnative\\taskmgr.exe" : L"System32\\taskmgr.exe");
}

LockWindow::LockWindow(LockServices& services) : services_(services) { backdrop_.fill = kBackColour; }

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
  CoverScreen();
  PlacePanel();
  PlaceMessage();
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
  const HWND label1 =
      win::CreateLabel(window, L"", kMessagePlace, kMessageLabel, messageFont_, {.colour = win::kRed, .centred = true});
  ::ShowWindow(label1, SW_HIDE);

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
  const HWND label1 = Control(kMessageLabel);
  const Size size = TextSize(label1, messageFont_, win::WindowText(label1));
  MoveTo(label1, PlaceInWindow(MessagePosition(PrimaryScreen(), size), size, WindowOrigin()));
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
  if (IsFile(chosen)) picture = win::LoadPictureFile(chosen);
  if (const std::wstring stock = InFolder(services_.appFolder, kStockPicture); !picture && IsFile(stock))
    picture = win::LoadPictureFile(stock);
  picture_ = std::move(picture);
  backdrop_.picture = picture_.get();
  backdrop_.DropCache();
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void LockWindow::HoldWhileShown(bool shown) {
  // Only a lock window on the screen keeps the task manager from starting and keeps itself on top; the hidden
  // one of the transparency preview neither holds the file nor wakes the program.
  if (shown) {
    if (!taskManager_ && !services_.taskManagerPath.empty()) {
      // An existing file only, shared with nobody who wants to read or run it. A refused open is no obstacle.
      taskManager_.reset(::CreateFileW(services_.taskManagerPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    ::SetTimer(hwnd(), kTopmostTimer, services_.topmostIntervalMs, nullptr);
  } else {
    taskManager_.reset();
    ::KillTimer(hwnd(), kTopmostTimer);
  }
}

bool LockWindow::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED) return false;
  if (id == kLockButton) {
    LockOrUnlock();
  } else if ((id == kQuitButton || id == IDCANCEL) && !locked_) {  // "退出", or Escape
    Leave();
  }
  return true;
}

bool LockWindow::OnTimer(UINT_PTR id) {
  if (id == kTopmostTimer) {
    ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  } else if (id == kPanelHideTimer) {
    HidePanel();
  }
  return true;
}

void LockWindow::OnDestroy() {
  ::KillTimer(hwnd(), kPanelHideTimer);
  HoldWhileShown(false);
  filter_.Release();
  ForgetPassword();
  locked_ = false;
}

void LockWindow::LockOrUnlock() {
  std::wstring typed = win::WindowText(Control(kPasswordBox));
  if (locked_) {
    Unlock(std::move(typed));
  } else {
    Lock(std::move(typed));
  }
}

void LockWindow::Lock(std::wstring typed) {
  const HWND passwordBox = Control(kPasswordBox);
  if (typed.empty()) {
    ::SetFocus(passwordBox);
    return;
  }
  // Without the filter the lock would protect nothing: say so and stay unlocked.
  if (!filter_.Install(services_.installHook)) {
    Wipe(typed);
    ::SetWindowTextW(passwordBox, L"");
    services_.dialogs.ShowMessage(hwnd(), kNoFilterText, L"提示", MB_OK | MB_ICONEXCLAMATION);
    if (IsLoaded()) ::SetFocus(Control(kPasswordBox));
    return;
  }
  Wipe(password_);
  password_ = std::move(typed);
  const HWND label1 = Control(kMessageLabel);
  win::SetLabelColour(label1, win::kRed);
  ::ShowWindow(label1, SW_SHOW);
  ::ShowWindow(Control(kPromptLabel), SW_HIDE);
  ::SetWindowTextW(passwordBox, L"");
  ::SetFocus(passwordBox);
  ::EnableWindow(Control(kQuitButton), FALSE);
  ::SetWindowTextW(Control(kLockButton), kUnlockCaption);
  locked_ = true;
  if (services_.hideMainWindow) services_.hideMainWindow();
  ::SetTimer(hwnd(), kPanelHideTimer, services_.panelHideIntervalMs, nullptr);
}

void LockWindow::Unlock(std::wstring typed) {
  const bool matches = typed == password_;
  Wipe(typed);
  if (matches) {
    filter_.Release();
    Unload();
    if (services_.showMainWindow) services_.showMainWindow();
    return;
  }
  const HWND label2 = Control(kPromptLabel);
  ::ShowWindow(label2, SW_SHOW);
  ::SetWindowTextW(label2, kWrongPasswordText);
  ::SetWindowTextW(Control(kPasswordBox), L"");
  ::SetFocus(Control(kPasswordBox));
}

void LockWindow::Leave() {
  Unload();
  if (services_.showMainWindow) services_.showMainWindow();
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
  const HWND focus = ::GetFocus();
  if (focus && (focus == panel_ || ::IsChild(panel_, focus))) ::SetFocus(hwnd());
  ::ShowWindow(panel_, SW_HIDE);
}

void LockWindow::ForgetPassword() { Wipe(password_); }

LRESULT LockWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DM_GETDEFID: {
      // Enter presses the focused "退出", else "锁屏"/"解锁".
      const int id = ::GetFocus() == Control(kQuitButton) ? kQuitButton : kLockButton;
      return MAKELONG(id, DC_HASDEFID);
    }
    case WM_GETDLGCODE:
      // With the focus on the window itself (the panel hidden), Enter and Space come as characters.
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_CHAR:
      if (wParam == L'\r' || wParam == L' ') ShowPanel();
      return 0;
    case WM_LBUTTONDOWN:
      ShowPanel();
      return 0;
    case WM_PARENTNOTIFY:
      // A click on the message shows the panel as a click on the picture does.
      if (LOWORD(wParam) == WM_LBUTTONDOWN) ShowPanel();
      break;
    case WM_SHOWWINDOW:
      HoldWhileShown(wParam != FALSE);
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = ::GetFocus();
        if (focus && ::IsChild(hwnd(), focus)) lastFocus_ = focus;
      } else {
        // Back to the control that had the focus, unless it is hidden now.
        HWND target = (lastFocus_ && ::IsChild(hwnd(), lastFocus_)) ? lastFocus_ : Control(kPasswordBox);
        if (!::IsWindowVisible(target)) target = hwnd();
        ::SetFocus(target);
        return 0;
      }
      break;
    case WM_DISPLAYCHANGE:
      CoverScreen();
      PlacePanel();
      PlaceMessage();
      break;
    case WM_ENDSESSION:
      // The session ends (log-off while locked): let go of everything on the way out.
      if (wParam) Unload();
      return 0;
    default: {
      LRESULT result = 0;
      if (win::HandleBackdropMessage(backdrop_, hwnd(), message, wParam, result)) return result;
      break;
    }
  }
  return win::Window::OnMessage(message, wParam, lParam);
}

void LockWindow::OnDestroyed() {
  // The controls are gone; so may be their fonts and the picture.
  panel_ = nullptr;
  lastFocus_ = nullptr;
  messageFont_ = nullptr;
  panelFont_ = nullptr;
  panelBoldFont_ = nullptr;
  backdrop_.picture = nullptr;
  backdrop_.DropCache();
  picture_.reset();
}

}  // namespace tovrek::lock
