#pragma once
// Base of every window class: the class's window procedure finds the object at WM_NCCREATE
// and hands each message to OnMessage.
#include <windows.h>

namespace tovrek::win {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const noexcept { return hwnd_; }
  // The object behind `window`, which one of these objects created; null once it is gone.
  static Window* FromHandle(HWND window);
  bool IsOpen() const noexcept { return hwnd_ != nullptr; }
  // Shows an open window again, in front; false when it is not open.
  bool ShowAgainIfOpen();

 protected:
  struct CreateArgs {
    const wchar_t* className = nullptr;
    const wchar_t* title = L"";
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;  // the title bar's and the taskbar's; `icon` when none is given
  };
  // Registers the class on first use and creates the window; WM_CREATE reaches OnMessage.
  bool Create(const CreateArgs& args);
  // A small fixed window: a single border with a close box and no minimise or maximise box, its client area
  // `widthTwips` x `heightTwips`, centred on the screen; not shown yet.
  bool CreateFixed(const wchar_t* className, const wchar_t* caption, HICON icon, int widthTwips, int heightTwips);
  void Destroy();

  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after the window is gone (WM_NCDESTROY); hwnd() is null by then.
  virtual void OnDestroyed() {}

 private:
  static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  struct Icons {
    HICON big = nullptr;
    HICON small = nullptr;
  };
  Icons creationIcons_;  // while Create runs
};

// Runs the calling thread's messages until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace tovrek::win
