#include "system/process_end_watch_win.h"

namespace tovrek::system {

bool ProcessEndWatch::Add(uint32_t processId, HANDLE process) {
  auto waited = std::make_unique<Waited>(Waited{processId, process, nullptr, window_, message_});
  if (!::RegisterWaitForSingleObject(&waited->wait, process, Ended, waited.get(), INFINITE,
                                     WT_EXECUTEONLYONCE | WT_EXECUTEINWAITTHREAD)) {
    ::CloseHandle(process);
    return false;
  }
  waits_.push_back(std::move(waited));
  return true;
}

void ProcessEndWatch::Clear() {
  for (const std::unique_ptr<Waited>& waited : waits_) {
    ::UnregisterWaitEx(waited->wait, INVALID_HANDLE_VALUE);  // returns once no callback runs any more
    ::CloseHandle(waited->process);
  }
  waits_.clear();
}

void CALLBACK ProcessEndWatch::Ended(void* context, BOOLEAN) {
  const Waited& waited = *static_cast<const Waited*>(context);
  ::PostMessageW(waited.window, waited.message, waited.id, 0);
}

}  // namespace tovrek::system
