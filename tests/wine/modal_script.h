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
    window_ = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                ::GetModuleHandleW(nullptr), this);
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

}  // namespace tovrek::testing
