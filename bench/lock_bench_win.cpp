// The lock screen's figures (prints them; not a test):
//  1. what the keyboard filter costs per key event, and that it allocates nothing;
//  2. how long another topmost window stays above the lock window before the topmost tick covers it again.
// Run under Wine: build/win64/wine-run.sh build/win64/lock_bench.exe
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <vector>

#include "config/config_file.h"
#include "config/win_file_store.h"
#include "lock/key_filter.h"
#include "lock/keyboard_filter_win.h"
#include "lock/lock_window_win.h"
#include "system/services.h"
#include "win/picture.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tovrek::lock::KeyboardFilterProc;

double Now() {
  LARGE_INTEGER counter, frequency;
  ::QueryPerformanceCounter(&counter);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Event {
  WPARAM message;
  KBDLLHOOKSTRUCT record;
};

// A day's typing, roughly: letters and digits, a few Enters and Backspaces, some keys the filter drops, and calls
// that are no key message at all.
std::vector<Event> TypicalEvents() {
  std::vector<Event> events;
  const DWORD keys[] = {'A',       'S',     'D',    'F',     '1',       '2',        VK_SPACE,
                        VK_RETURN, VK_BACK, VK_TAB, VK_LWIN, VK_DELETE, VK_ESCAPE,  VK_APPS,
                        VK_F4,     'J',     'K',    'L',     VK_LSHIFT, VK_LCONTROL};
  for (DWORD vk : keys) {
    for (WPARAM message : {WPARAM{WM_KEYDOWN}, WPARAM{WM_KEYUP}}) {
      Event event{message, {}};
      event.record.vkCode = vk;
      event.record.flags = message == WM_KEYUP ? LLKHF_UP : 0;
      events.push_back(event);
    }
  }
  Event altTab{WM_SYSKEYDOWN, {}};
  altTab.record.vkCode = VK_TAB;
  altTab.record.flags = LLKHF_ALTDOWN;
  events.push_back(altTab);
  return events;
}

void FilterCost() {
  const std::vector<Event> events = TypicalEvents();
  constexpr int kRounds = 20000;
  const long long calls = static_cast<long long>(kRounds) * static_cast<long long>(events.size());

  // The rule alone.
  volatile int dropped = 0;
  const long long before = allocations.load();
  double start = Now();
  for (int round = 0; round < kRounds; ++round) {
    for (const Event& e : events) {
      const tovrek::lock::KeyEvent event{.message = static_cast<uint32_t>(e.message),
                                         .vkCode = e.record.vkCode,
                                         .flags = e.record.flags,
                                         .ctrlHeld = (round & 1) != 0,
                                         .altHeld = false};
      dropped = dropped + (tovrek::lock::ShouldSwallowKey(event) ? 1 : 0);
    }
  }
  const double ruleSeconds = Now() - start;
  const long long ruleAllocations = allocations.load() - before;

  // The hook procedure as the system calls it: the key state queries and the pass-on included.
  const long long beforeProc = allocations.load();
  start = Now();
  for (int round = 0; round < kRounds; ++round) {
    for (const Event& e : events) {
      KBDLLHOOKSTRUCT record = e.record;
      dropped = dropped + static_cast<int>(KeyboardFilterProc(HC_ACTION, e.message, reinterpret_cast<LPARAM>(&record)));
    }
  }
  const double procSeconds = Now() - start;
  const long long procAllocations = allocations.load() - beforeProc;

  std::printf("keyboard filter, %lld key events of a typical mix:\n", calls);
  std::printf("  rule alone        %8.1f ns per event, %lld allocations\n", ruleSeconds * 1e9 / calls, ruleAllocations);
  std::printf("  hook procedure    %8.1f ns per event, %lld allocations\n", procSeconds * 1e9 / calls, procAllocations);
}

class NoDialogs : public tovrek::system::Dialogs {
 public:
  int ShowMessage(HWND, const std::wstring&, const std::wstring&, unsigned) override { return IDOK; }
  std::optional<std::wstring> PickFile(HWND, const std::wstring&, const std::wstring&) override { return std::nullopt; }
};

bool IsAbove(HWND window, HWND other) {
  for (HWND below = ::GetWindow(window, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT))
    if (below == other) return true;
  return false;
}

void PumpFor(
    double seconds, const std::function<bool()>& done = [] { return false; }) {
  const double end = Now() + seconds;
  MSG message{};
  while (!done() && Now() < end) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
}

void TopmostRecovery() {
  const auto folder = std::filesystem::temp_directory_path() / L"tovrek-lock-bench";
  std::filesystem::create_directories(folder);
  tovrek::config::WinFileStore store;
  tovrek::config::ConfigFile config((folder / L"配置.ini").native(), store);
  NoDialogs dialogs;
  tovrek::lock::LockServices services{
      .config = config, .dialogs = dialogs, .appFolder = folder.native(), .taskManagerPath = L""};
  tovrek::lock::LockWindow lock(services);
  lock.Open();
  PumpFor(0.3);
  HWND intruder = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"intruder", WS_POPUP | WS_VISIBLE,
                                    100, 100, 200, 100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  constexpr int kRounds = 60;
  std::vector<double> ms;
  unsigned seed = 12345;
  for (int round = 0; round < kRounds; ++round) {
    seed = seed * 1103515245u + 12345u;
    PumpFor(((seed >> 16) % 50) / 1000.0);  // a different phase of the tick each round
    ::SetWindowPos(intruder, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!IsAbove(intruder, lock.hwnd())) continue;
    const double start = Now();
    PumpFor(2.0, [&] { return IsAbove(lock.hwnd(), intruder); });
    ms.push_back((Now() - start) * 1000.0);
  }
  ::DestroyWindow(intruder);
  lock.Unload();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (ms.empty()) {
    std::printf("topmost hold: the intruder never came above the lock window\n");
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("another topmost window above the lock window (%zu rounds, tick every %u ms):\n", ms.size(),
              services.topmostIntervalMs);
  std::printf("  min %.1f ms, median %.1f ms, 95th %.1f ms, max %.1f ms\n", ms.front(), ms[ms.size() / 2],
              ms[ms.size() * 95 / 100], ms.back());
}

}  // namespace

int main() {
  tovrek::win::ComScope com;
  FilterCost();
  TopmostRecovery();
  return 0;
}
