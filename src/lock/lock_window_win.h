#pragma once
// The lock window ("屏幕锁定"): a borderless topmost window over every monitor with the background
// picture, a password panel near the lower right and, once locked, the lock message in large red type. While
// locked the keyboard filter drops task-switching and system keys, the main window is hidden and the panel
// hides itself at intervals; the same password unlocks. What locking does is the LockSession's; the window
// holds the controls, places them, loads the picture and shows the panel and the outcome of each step.
#include <windows.h>

#include <cstdint>
#include <string>

#include "lock/lock_services_win.h"
#include "lock/lock_session_win.h"
#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/unique_handle.h"
#include "win/window.h"

namespace tovrek::lock {

class LockWindow : public win::Window {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmOntop";
  static constexpr wchar_t kCaption[] = L"屏幕锁定";
  static constexpr COLORREF kBackColour = RGB(255, 224, 192);

  // Controls: the message on the window, the others in the password panel.
  static constexpr int kMessageLabel = 101;                              // the lock message
  static constexpr int kPasswordPanel = 102;                             // the password panel
  static constexpr int kPanelCaption = 103;                              // "锁屏设置:"
  static constexpr int kPromptLabel = 104;                               // the prompt, later the wrong-password message
  static constexpr int kPasswordBox = 105;                               // the password box
  static constexpr int kLockButton = 106;                                // "锁屏" / "解锁"
  static constexpr int kQuitButton = 107;                                // "退出"
  static constexpr UINT_PTR kTopmostTimer = LockSession::kTopmostTimer;  // stay on top
  static constexpr UINT_PTR kPanelHideTimer = LockSession::kPanelHideTimer;  // hide the panel

  static constexpr wchar_t kLockCaption[] = L"锁屏";
  static constexpr wchar_t kUnlockCaption[] = L"解锁";
  static constexpr wchar_t kPromptText[] = L"请先设置您的密码:";
  static constexpr wchar_t kWrongPasswordText[] = L"密码错误,请重新输入！";
  static constexpr wchar_t kNoFilterText[] = L"无法安装键盘过滤，屏幕未锁定。";
  static constexpr wchar_t kStockPicture[] = L"backpicture.jpg";

  explicit LockWindow(LockServices& services);
  ~LockWindow() override;

  // Loads the window if it is not loaded, gives it the message and the picture from the settings, and shows it.
  void Open();
  // The load steps alone: the window stays hidden.
  void Load();
  // Closes the window (the path before a power action): the filter is released, the task manager let go, the
  // password forgotten; the main window is not shown.
  void Unload();
  // The settings window's preview: loads the window hidden when needed and sets its transparency (amounts
  // above that of the highest level are limited to it).
  void ApplyTransparency(uint8_t amount);

  bool IsLoaded() const noexcept { return IsOpen(); }
  bool IsLocked() const noexcept { return session_.IsLocked(); }
  bool HoldsTaskManager() const noexcept { return session_.HoldsTaskManager(); }
  // A control by its id (those of the panel included); null when not loaded.
  HWND Control(int id) const;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnDestroyed() override;

 private:
  void CreateControls();
  void Arrange();
  void CoverScreen();
  void PlacePanel();
  void PlaceMessage();
  void SetAlpha(uint8_t alpha);
  void LoadPicture();
  void PressLockButton();
  void Lock(std::wstring typed);
  void ShowLocked();
  void Unlock(std::wstring typed);
  void Leave();
  bool ShowPanelOnRequest(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void ShowPanel();
  void HidePanel();
  HWND FirstFocus() const;

  LockServices& services_;
  LockSession session_;
  win::Backdrop backdrop_;
  win::UniqueBitmap picture_;
  HFONT messageFont_ = nullptr;
  HFONT panelFont_ = nullptr;
  HFONT panelBoldFont_ = nullptr;
  HWND panel_ = nullptr;
  win::FocusKeeper focus_;
};

}  // namespace tovrek::lock
