#pragma once
// What the warning and the reminder windows share: a small topmost tool window over the common background
// picture, a countdown line, a default button that Enter presses, and a 1000 ms timer that closes the window
// at its eleventh tick.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/unique_handle.h"
#include "win/window.h"

namespace tovrek::scheduler {

class SelfClosingWindow : public win::Window {
 public:
  static constexpr UINT_PTR kCloseTimer = 1;
  static constexpr UINT kCloseTickMs = 1000;
  static constexpr int kCountdownLabel = 101;  // the countdown line
  static constexpr int kTextLabel = 102;       // the window's text
  static constexpr int kCloseButton = 111;
  static constexpr int kCancelTaskButton = 112;
  static constexpr int kPostponeButton = 113;     // the warning's "推迟10分钟"
  static constexpr int kRemindAgainButton = 114;  // the reminder's "10分钟后再提醒"
  static constexpr int16_t kCloseSeconds = 10;

  // Seconds before the window closes itself; 10 at load, counted down by its one-second timer.
  int16_t CloseSecondsLeft() const noexcept { return closeSecondsLeft_; }
  // True while the window is on the screen (a prepared window is open but not shown).
  bool Shown() const { return IsOpen() && ::IsWindowVisible(hwnd()) != FALSE; }
  // True while the window is made, hidden, and waits for its Open.
  bool Prepared() const noexcept { return IsOpen() && prepared_; }
  // Closes a prepared window that was never shown; a shown one stays.
  void DropPrepared();

 protected:
  struct Shape {
    const wchar_t* className;
    const wchar_t* caption;
    int widthTwips;
    int heightTwips;
    int defaultButton;
  };
  SelfClosingWindow(const Shape& shape, HBITMAP background, HICON icon);
  ~SelfClosingWindow() override;

  // Shows the window. A closed window is created and runs its load with `text`; an open one is shown
  // again as it is (its texts and its count go on unchanged, `text` is not read). A prepared window is only
  // shown, with the text it was prepared with; its count starts then.
  void Open(std::wstring_view text);
  // Makes a closed window ready for the Open that follows shortly (creates it, hidden, with its controls, skin
  // and `text`), so that the Open only has to show it: making a window takes far longer than showing one,
  // most of all the first time in the process. An open window is left as it is.
  void Prepare(std::wstring_view text);
  // Closes (destroys) the window; it starts afresh the next time it is shown.
  void Close();
  HWND Item(int id) const { return ::GetDlgItem(hwnd(), id); }
  // The standard font of the windows' controls (宋体 9 pt at the window's DPI).
  HFONT StandardFont() const { return standardFont_; }

  // Creates the window's own controls; runs before the load.
  virtual void CreateControls(UINT dpi) = 0;
  virtual void OnButton(int id) = 0;
  // The text has been given to its label at load; the window may make room for it.
  virtual void FitText() {}

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnTimer(UINT_PTR id) override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnDestroy() override;
  void OnDestroyed() override;

 private:
  bool Make(std::wstring_view text);  // creates the window hidden, with its controls and `text`
  void Present();                     // shows it topmost and starts its count
  void Tick();

  Shape shape_;
  win::Backdrop backdrop_;
  HICON icon_;
  HFONT standardFont_ = nullptr;
  win::DialogManners manners_;
  int16_t closeSecondsLeft_ = 0;
  bool prepared_ = false;  // made by Prepare and not shown yet
};

}  // namespace tovrek::scheduler
