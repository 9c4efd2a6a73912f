#pragma once
// Recording fakes behind the program's seams, and bounded message pumping for window tests.
#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scheduler/civil_time.h"
#include "settings/run_registry_win.h"
#include "system/clock_setter.h"
#include "system/services.h"
#include "system/wake_timer.h"
#include "win/dialog_keys.h"

namespace tovrek::testing {

class FakeClock : public system::Clock {
 public:
  system::LocalTime now{2011, 1, 3, 10, 0, 0};
  int millisecond = 0;  // of the wall clock's second
  uint64_t monotonic = 5'000'000;
  uint64_t awake = 5'000'000;

  system::LocalTime Now() override { return now; }
  uint64_t MonotonicMs() override { return monotonic; }
  uint64_t AwakeMs() override { return awake; }
  // The fake's wall clock reads UTC (see UtcZone).
  int64_t UtcMs() override { return scheduler::SecondsFromCivil(now) * 1000 + millisecond; }
  // Time passes while the machine is awake.
  void Advance(uint64_t ms) {
    monotonic += ms;
    awake += ms;
    AddMsToWallClock(ms);
  }
  // Time passes while the machine sleeps: only the monotonic count and the wall clock move.
  void Sleep(uint64_t ms) {
    monotonic += ms;
    AddMsToWallClock(ms);
  }

 private:
  void AddMsToWallClock(uint64_t ms) {
    const uint64_t total = static_cast<uint64_t>(millisecond) + ms;
    millisecond = static_cast<int>(total % 1000);
    AddSecondsToWallClock(static_cast<int>(total / 1000));
  }
  void AddSecondsToWallClock(int seconds) {
    int total = now.hour * 3600 + now.minute * 60 + now.second + seconds;
    now.day += total / 86400;  // good enough for tests that stay within a month
    total %= 86400;
    now.hour = total / 3600;
    now.minute = total % 3600 / 60;
    now.second = total % 60;
  }
};

// A time zone at UTC all year, as the fake clock's wall clock reads.
class UtcZone : public scheduler::TimeZone {
 public:
  system::LocalTime ToLocal(int64_t utc) const override { return scheduler::CivilFromSeconds(utc); }
  int64_t ToUtc(const system::LocalTime& local) const override { return scheduler::SecondsFromCivil(local); }
};

class FakePower : public system::Power {
 public:
  std::vector<std::string> calls;  // "privilege", "exit:12" ...
  bool refuse = false;
  bool EnableShutdownPrivilege() override {
    calls.push_back("privilege");
    return !refuse;
  }
  std::function<void()> whileExiting;  // runs when the session's end is asked for, before the answer
  bool ExitSession(unsigned flags) override {
    calls.push_back("exit:" + std::to_string(flags));
    if (whileExiting) whileExiting();
    return !refuse;
  }
  bool hibernateAllowed = true;
  bool Suspend(bool hibernate) override {
    calls.push_back(hibernate ? "hibernate" : "sleep");
    return !refuse;
  }
  bool HibernateAllowed() override { return hibernateAllowed; }
  bool DisplayOff() override {
    calls.push_back("display-off");
    return !refuse;
  }
  bool LockWorkstation() override {
    calls.push_back("lock");
    return !refuse;
  }
};

// Records each setting ("set:<utc ms>") and cancelling ("cancel") of the wake timer.
class FakeWakeTimer : public system::WakeTimer {
 public:
  std::vector<std::string> calls;
  bool Set(int64_t utcMs) override {
    calls.push_back("set:" + std::to_string(utcMs));
    return true;
  }
  void Cancel() override { calls.push_back("cancel"); }
};

class FakeLauncher : public system::Launcher {
 public:
  std::vector<std::wstring> programs;
  std::vector<std::wstring> addresses;
  bool fail = false;
  bool RunProgram(const std::wstring& path) override {
    programs.push_back(path);
    return !fail;
  }
  bool OpenAddress(const std::wstring& target) override {
    addresses.push_back(target);
    return !fail;
  }
};

// Answers message boxes and file dialogs from scripts, and records what was asked.
class FakeDialogs : public system::Dialogs {
 public:
  struct Message {
    HWND owner;
    std::wstring text;
    std::wstring title;
    unsigned style;
  };
  std::vector<Message> messages;
  std::deque<int> answers;          // answered in order; IDNO (or IDOK for OK-only boxes) when empty
  std::function<void()> whileOpen;  // runs while a box "is open", e.g. to let timers tick
  std::vector<std::wstring> filters;
  std::vector<std::wstring> startPaths;                 // each file dialog's starting path
  std::deque<std::optional<std::wstring>> pickedFiles;  // the file dialog's answers in order; a cancel when empty

  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, unsigned style) override {
    messages.push_back({owner, text, title, style});
    if (whileOpen) whileOpen();
    if (answers.empty()) return (style & 0xF) == MB_YESNO ? IDNO : IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::wstring> PickFile(HWND, const std::wstring& filter, const std::wstring& startPath) override {
    filters.push_back(filter);
    startPaths.push_back(startPath);
    if (pickedFiles.empty()) return std::nullopt;
    std::optional<std::wstring> answer = pickedFiles.front();
    pickedFiles.pop_front();
    return answer;
  }
};

class RecordingClockSetter : public system::SystemClockSetter {
 public:
  std::vector<system::UtcTime> times;
  system::ClockSetResult result = system::ClockSetResult::Set;
  std::string systemWords;  // told with a refusal
  system::ClockSetReport SetUtc(const system::UtcTime& time) override {
    times.push_back(time);
    return {result, result == system::ClockSetResult::Set ? std::string() : systemWords};
  }
};

// The real registry, which can be told to refuse a scope (Wine has no administrator rights to withhold).
class RefusableRunRegistry : public settings::RunRegistry {
 public:
  using RunScope = settings::RunScope;

  bool refuseMachine = false;
  bool refuseUser = false;
  long SetRunValue(RunScope scope, std::string_view name, std::string_view commandLine) override {
    return Refused(scope) ? ERROR_ACCESS_DENIED : real_.SetRunValue(scope, name, commandLine);
  }
  long DeleteRunValue(RunScope scope, std::string_view name) override {
    return Refused(scope) ? ERROR_ACCESS_DENIED : real_.DeleteRunValue(scope, name);
  }

 private:
  bool Refused(RunScope scope) const { return scope == RunScope::Machine ? refuseMachine : refuseUser; }
  settings::WinRunRegistry real_;
};

// Dispatches the thread's pending messages as the program's own loop does (dialog keys first); stops after
// `maxMessages` so a runaway loop cannot hang a test.
inline void PumpPending(int maxMessages = 10000) {
  MSG message{};
  while (maxMessages-- > 0 && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) win::DispatchWithDialogKeys(message);
}

// Pumps until `done` holds or `timeoutMs` passes (waiting on messages, not sleeping blindly). The limit is
// generous: a wait that succeeds returns at once, and a loaded machine can be slow to deliver.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!done()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    PumpPending();
  }
  return true;
}

// Sends a timer tick to `window` as if timer `id` had fired.
inline void Tick(HWND window, UINT_PTR id) { ::SendMessageW(window, WM_TIMER, id, 0); }

}  // namespace tovrek::testing
