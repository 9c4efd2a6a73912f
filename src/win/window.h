#pragma once
// Base of every window class: the class's window procedure finds the object at WM_NCCREATE and hands each
// message to OnMessage, which decodes the ones most windows handle into typed calls (OnCommand, OnTimer,
// OnClose, OnDestroy).
#include <windows.h>

namespace tovrek::win {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // Detaches the object from a window still open, then destroys the window: none of its last messages reaches
  // the object (see Destroy for a window that must see them).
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
  // Destroys the window while the object is whole: OnDestroy and OnDestroyed run. A derived class whose
  // window must be told as it goes calls this from its own destructor.
  void Destroy();

  // Every message of the window. This one decodes WM_COMMAND, WM_TIMER, WM_CLOSE and WM_DESTROY into the
  // calls below and gives everything else to the system's default procedure; a window overrides it only for
  // other messages, and passes on to it what it does not handle.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // A command from the child control `id` (`code` its notification, e.g. BN_CLICKED; `control` null for a
  // menu item). True when handled.
  virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
  // The window's timer `id` (one that has no timer procedure of its own). True when handled.
  virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
  // The close box, Alt+F4 or Escape: by default the window is destroyed.
  virtual void OnClose() { Destroy(); }
  // The window is being destroyed; its children and timers are still there.
  virtual void OnDestroy() {}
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
