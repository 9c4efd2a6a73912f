#pragma once
// The about window "关于本软件": title, version, what the program does, how to reach us, and a link
// that opens the product website (red under the pointer, blue again over the window's surface; Tab reaches
// it and Enter opens it).
#include <windows.h>

#include <optional>

#include "system/services.h"
#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/unique_handle.h"
#include "win/window.h"

namespace tovrek::app {

class AboutWindow : public win::Window {
 public:
  static constexpr wchar_t kClassName[] = L"Tovrek2010.frmAbout";
  static constexpr wchar_t kCaption[] = L"关于本软件";
  static constexpr int kWidthTwips = 4590;
  static constexpr int kHeightTwips = 2535;
  static constexpr COLORREF kSurfaceColour = RGB(192, 192, 255);
  static constexpr COLORREF kTitleColour = RGB(0, 0, 192);

  static constexpr int kTitleLabel = 101;        // "Tovrek2010"
  static constexpr int kVersionLabel = 102;      // "V 2.1"
  static constexpr int kContactCaption = 103;    // "联系作者:"
  static constexpr int kDescriptionLabel = 104;  // what the program does
  static constexpr int kEmailLabel = 105;        // the e-mail address
  static constexpr int kWebsiteLink = 106;       // the website link
  static constexpr int kCloseButton = 111;       // "关闭"

  // `background` and `icon` are shared, not owned.
  AboutWindow(system::Launcher& launcher, HBITMAP background, HICON icon);
  ~AboutWindow() override;

  // Loads and shows the window; an open window is shown again and brought to the front as it is.
  void Show();

  HWND Control(int id) const { return ::GetDlgItem(hwnd(), id); }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnDestroyed() override;

 private:
  void CreateControls();
  void OpenWebsite();
  std::optional<LRESULT> OnLinkMouse(HWND link, UINT message, LPARAM lParam);
  std::optional<LRESULT> OnLinkKeys(HWND link, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK LinkProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);

  system::Launcher& launcher_;
  HICON icon_;
  win::Backdrop backdrop_;
  HFONT font_ = nullptr;
  HFONT titleFont_ = nullptr;
  HFONT versionFont_ = nullptr;
  win::DialogManners manners_;
  bool linkPressed_ = false;
};

}  // namespace tovrek::app
