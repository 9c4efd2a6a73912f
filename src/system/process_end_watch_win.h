#pragma once
// Waits for processes to end through their handles, on the system's wait threads (RegisterWaitForSingleObject):
// nothing lists the processes again or polls. As each one ends, `message` is posted to `window` with the process
// id as its wParam, so that the end is taken on the window's own thread.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tovrek::system {

class ProcessEndWatch {
 public:
  ProcessEndWatch(HWND window, UINT message) : window_(window), message_(message) {}
  ~ProcessEndWatch() { Clear(); }
  ProcessEndWatch(const ProcessEndWatch&) = delete;
  ProcessEndWatch& operator=(const ProcessEndWatch&) = delete;

  // Takes `process` (a handle to wait on, owned from here) and waits for its end; false, with the handle closed,
  // when the wait cannot be registered.
  bool Add(uint32_t processId, HANDLE process);
  // Stops every wait (a callback under way is waited for) and closes the handles.
  void Clear();
  size_t Count() const { return waits_.size(); }

 private:
  struct Waited {
    uint32_t id = 0;
    HANDLE process = nullptr;
    HANDLE wait = nullptr;
    HWND window = nullptr;
    UINT message = 0;
  };
  static void CALLBACK Ended(void* context, BOOLEAN timedOut);

  HWND window_;
  UINT message_;
  std::vector<std::unique_ptr<Waited>> waits_;
};

}  // namespace tovrek::system
