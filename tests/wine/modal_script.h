#pragma once
// Runs test steps inside someone else's message loop (a modal prompt, a message box, a file dialog): a step
// posted before the modal call is dispatched by that loop once the modal window exists.
#include <windows.h>

#include <deque>
#include <functional>
#include <utility>

namespace tovrek::testing {

class ModalScript {
 public:
  ModalScript() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ModalScript::Proc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExW(&windowClass);  // fails harmlessly when already registered
    window_ =
        ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr), this);
  }
  ~ModalScript() { ::DestroyWindow(window_); }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // Queues `step` to run from the thread's next message loop.
  void Post(std::function<void()> step) {
    steps_.push_back(std::move(step));
    ::PostMessageW(window_, kRun, 0, 0);
  }
  bool Done() const { return steps_.empty(); }

 private:
  static constexpr wchar_t kClassName[] = L"TovrekTestModalScript";
  static constexpr UINT kRun = WM_APP + 7;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      ::SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<ModalScript*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kRun && self && !self->steps_.empty()) {
      auto step = std::move(self->steps_.front());
      self->steps_.pop_front();
      step();
      return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  std::deque<std::function<void()>> steps_;
};

// Hands each window of class `className` (the system's dialog boxes by default) that opens on this thread to
// `act`, from inside the loop that runs while it is open.
class WindowOpenDriver {
 public:
  explicit WindowOpenDriver(std::function<void(HWND window)> act, const wchar_t* className = L"#32770")
      : act_(std::move(act)), className_(className) {
    current_ = this;
    hook_ = ::SetWindowsHookExW(WH_CBT, &WindowOpenDriver::Hook, nullptr, ::GetCurrentThreadId());
  }
  ~WindowOpenDriver() {
    ::UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  WindowOpenDriver(const WindowOpenDriver&) = delete;
  WindowOpenDriver& operator=(const WindowOpenDriver&) = delete;
  int opened = 0;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current_) {
      const auto window = reinterpret_cast<HWND>(wParam);
      wchar_t className[64]{};
      ::GetClassNameW(window, className, 64);
      if (lstrcmpW(className, current_->className_) == 0 && window != current_->last_) {
        current_->last_ = window;
        ++current_->opened;
        WindowOpenDriver* self = current_;
        self->script_.Post([self, window] { self->act_(window); });
      }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline WindowOpenDriver* current_ = nullptr;
  std::function<void(HWND)> act_;
  const wchar_t* className_;
  ModalScript script_;
  HHOOK hook_ = nullptr;
  HWND last_ = nullptr;
};

}  // namespace tovrek::testing
