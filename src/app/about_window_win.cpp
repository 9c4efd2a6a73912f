#include "app/about_window_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <optional>
#include <string>

#include "app/product.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/text.h"
#include "win/window_dc.h"

namespace tovrek::app {
namespace {

using win::Place;

constexpr UINT_PTR kLinkSubclassId = 0xAB0;

constexpr wchar_t kDescription[] =
    L"本软件可以实现定时关机、定时重启、定时注销、定时打开文件、定时执行程序、定时打开网页功能。"
    L"还可以实现屏幕锁定、自动校对时间等。";

// The width and height of a label's text in its font.
SIZE TextSize(HWND label) {
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
  return win::TextExtent(label, font, win::WindowText(label));
}

void Resize(HWND window, int width, int height) {
  ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A label that takes the size of its text.
void SizeToText(HWND label) {
  const SIZE size = TextSize(label);
  Resize(label, size.cx, size.cy);
}

}  // namespace

AboutWindow::AboutWindow(system::Launcher& launcher, HBITMAP background, HICON icon)
    : launcher_(launcher), icon_(icon) {
  backdrop_.picture = background;
  backdrop_.fill = kSurfaceColour;
  backdrop_.strokes = {{win::Stroke::Kind::Line, Place{120, 720, 4200, 0}, win::kRed},    // Line1(1)
                       {win::Stroke::Kind::Line, Place{120, 1440, 4200, 0}, win::kRed}};  // Line2
}

AboutWindow::~AboutWindow() { Destroy(); }

void AboutWindow::Show() {
  if (ShowAgainIfOpen()) return;
  if (!CreateFixed(kClassName, kCaption, icon_, kWidthTwips, kHeightTwips)) return;
  CreateControls();
  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void AboutWindow::CreateControls() {
  const HWND window = hwnd();
  const UINT dpi = win::DpiOf(window);
  font_ = win::SharedFont({L"宋体", 9.0}, dpi);
  titleFont_ = win::SharedFont({.face = L"宋体", .points = 15.75, .bold = true}, dpi);
  versionFont_ = win::SharedFont({L"宋体", 10.5}, dpi);

  win::CreateLabel(window, L"Tovrek2010", {240, 240, 2805, 360}, kTitleLabel, titleFont_, {.colour = kTitleColour});
  win::CreateLabel(window, L"V 2.1", {3000, 360, 735, 255}, kVersionLabel, versionFont_, {});
  win::CreateLabel(window, kDescription, {240, 840, 4215, 615}, kDescriptionLabel, font_,
                   {.colour = win::kBlue, .wraps = true});
  SizeToText(
      win::CreateLabel(window, L"联系作者:", {240, 1560, 810, 180}, kContactCaption, font_, {.colour = win::kRed}));
  // We offer no instant-messaging number: the e-mail line takes the first place under the heading.
  SizeToText(win::CreateLabel(window, L"E-mail:" + win::Widen(kSupportEmail), {240, 1800, 2160, 180}, kEmailLabel,
                              font_, {.colour = win::kBlue}));

  const HWND link = win::CreateLabel(window, L"软件官网: " + win::Widen(kProductWebsite), {240, 2280, 2535, 255},
                                     kWebsiteLink, font_, {.colour = win::kBlue});
  // As wide as its text (the address would not fit the narrower place), so the whole text is the link and
  // nothing beside it is. Tab reaches it.
  RECT place{};
  ::GetClientRect(link, &place);
  Resize(link, TextSize(link).cx, place.bottom);
  ::SetWindowLongPtrW(link, GWL_STYLE, ::GetWindowLongPtrW(link, GWL_STYLE) | WS_TABSTOP);
  ::SetWindowSubclass(link, &AboutWindow::LinkProc, kLinkSubclassId, reinterpret_cast<DWORD_PTR>(this));

  win::CreateControl(window, {.text = L"关闭",
                              .place = {3120, 2040, 1335, 375},
                              .id = kCloseButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font_});
}

void AboutWindow::OpenWebsite() { launcher_.OpenAddress(win::Widen(kProductWebsite)); }

// The pointer on the link: the hand, red under it; a press and a release on the link (as on a button) open the
// website.
std::optional<LRESULT> AboutWindow::OnLinkMouse(HWND link, UINT message, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT) return std::nullopt;
      ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    case WM_MOUSEMOVE:
      win::SetLabelColour(link, win::kRed);
      return std::nullopt;
    case WM_LBUTTONDOWN:
      ::SetCapture(link);
      linkPressed_ = true;
      return 0;
    case WM_LBUTTONUP: {
      const bool pressed = linkPressed_;
      if (::GetCapture() == link) ::ReleaseCapture();
      linkPressed_ = false;
      RECT client{};
      ::GetClientRect(link, &client);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (pressed && ::PtInRect(&client, point)) OpenWebsite();
      return 0;
    }
    case WM_CAPTURECHANGED:
      linkPressed_ = false;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The keyboard on the link: Enter (the link's, not the default button's) and Space open the website; the focus
// shows as a dotted frame.
std::optional<LRESULT> AboutWindow::OnLinkKeys(HWND link, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      if (const auto* key = reinterpret_cast<const MSG*>(lParam);
          key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return DLGC_WANTMESSAGE;
      return std::nullopt;
    case WM_KEYDOWN:
      if (wParam != VK_RETURN && wParam != VK_SPACE) return std::nullopt;
      OpenWebsite();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ::InvalidateRect(link, nullptr, FALSE);
      return std::nullopt;
    case WM_PAINT: {
      const LRESULT result = ::DefSubclassProc(link, message, wParam, lParam);
      if (::GetFocus() == link) {
        win::WindowDc dc(link);
        RECT client{};
        ::GetClientRect(link, &client);
        ::DrawFocusRect(dc.get(), &client);
      }
      return result;
    }
    default:
      return std::nullopt;
  }
}

LRESULT CALLBACK AboutWindow::LinkProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR selfData) {
  auto* self = reinterpret_cast<AboutWindow*>(selfData);
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(link, &AboutWindow::LinkProc, kLinkSubclassId);
  if (const auto reply = self->OnLinkMouse(link, message, lParam)) return *reply;
  if (const auto reply = self->OnLinkKeys(link, message, wParam, lParam)) return *reply;
  return ::DefSubclassProc(link, message, wParam, lParam);
}

bool AboutWindow::OnCommand(int id, int code, HWND) {
  if (id != kCloseButton || code != BN_CLICKED) return false;
  Destroy();  // unloaded: the next opening starts afresh, the link blue again
  return true;
}

LRESULT AboutWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, kCloseButton, Control(kCloseButton), handled)) return handled;
  if (message == WM_MOUSEMOVE) {  // the window's bare surface, not one of its controls
    win::SetLabelColour(Control(kWebsiteLink), win::kBlue);
    return 0;
  }
  return win::Window::OnMessage(message, wParam, lParam);
}

void AboutWindow::OnDestroyed() {
  font_ = nullptr;
  titleFont_ = nullptr;
  versionFont_ = nullptr;
  manners_.Reset();
  linkPressed_ = false;
}

}  // namespace tovrek::app
