#include "win/worker_thread.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "win/unique_handle.h"

namespace tovrek::win {
namespace {

DWORD WINAPI RunWork(void* parameter) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

}  // namespace

bool RunOnWorkerThread(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  const UniqueHandleKernel thread(::CreateThread(nullptr, 0, RunWork, owned.get(), 0, nullptr));
  if (!thread) return false;
  static_cast<void>(owned.release());  // the thread owns the work now, and may already have run it
  return true;
}

}  // namespace tovrek::win
