#include "app/command_start_win.h"

#include <windows.h>

#include <optional>

#include "app/command_channel.h"
#include "app/command_start.h"
#include "app/single_instance_win.h"
#include "scheduler/condition_check_win.h"
#include "scheduler/task_counts.h"
#include "win/paths.h"
#include "win/unique_handle.h"

namespace tovrek::app {
namespace {

// Held while a start with a command starts the program, so that commands given at the same moment start one
// program between them: the others wait, then find it.
constexpr wchar_t kStartingName[] = L"Local\\Tovrek2010.Starting";

std::string LocalTimeOfDay() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return scheduler::TimeText(now.wHour, now.wMinute, now.wSecond);
}

// Starts the program with no handle of this process and no standard handles (so that nothing this process's
// caller waits on is held by it), out of this process's job where the job lets it go, in its own folder.
win::UniqueHandleKernel StartProgram(const std::wstring& exePath, bool hidden) {
  std::wstring commandLine = L"\"" + exePath + L"\"" + (hidden ? L" /hide" : L"");
  const std::wstring folder = win::FolderOf(exePath);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION started{};
  for (const DWORD flags : {DWORD{CREATE_BREAKAWAY_FROM_JOB}, DWORD{0}}) {
    if (::CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                         flags | CREATE_DEFAULT_ERROR_MODE, nullptr, folder.c_str(), &startup, &started)) {
      ::CloseHandle(started.hThread);
      return win::UniqueHandleKernel(started.hProcess);
    }
  }
  return {};
}

// The program that runs once this start has seen to it: the one a command given at the same moment started,
// or one started now (its process id once it has claimed its record).
std::optional<DWORD> StartedProgram(const std::wstring& exePath, bool hidden) {
  win::UniqueHandleKernel starting(::CreateMutexW(nullptr, FALSE, kStartingName));
  const bool locked = starting && ::WaitForSingleObject(starting.get(), kProgramStartTimeoutMs) != WAIT_TIMEOUT;
  std::optional<DWORD> program = SingleInstance::RunningProgram();
  if (!program) {
    const win::UniqueHandleKernel process = StartProgram(exePath, hidden);
    const ULONGLONG end = ::GetTickCount64() + kProgramStartTimeoutMs;
    while (process && !(program = SingleInstance::RunningProgram()) && ::GetTickCount64() < end) {
      if (::WaitForSingleObject(process.get(), 20) == WAIT_OBJECT_0) {
        program = SingleInstance::RunningProgram();  // it ended: another start was first, or it failed
        break;
      }
    }
  }
  if (locked) ::ReleaseMutex(starting.get());
  return program;
}

}  // namespace

Answer GiveCommand(std::span<const std::string> arguments, const Command& command, const std::wstring& exePath) {
  const Answer noAnswer{ExitCode::NoAnswer, "正在运行的Tovrek2010没有回答"};
  std::optional<DWORD> program = SingleInstance::RunningProgram();
  if (!program) {
    const WithoutProgram decision = DecideWithoutProgram(command, LocalTimeOfDay());
    switch (decision.kind) {
      case WithoutProgram::Kind::TellIdle:
        return {ExitCode::NothingToDo, std::string(kIdleStatus)};
      case WithoutProgram::Kind::Refuse:
        return {ExitCode::Refused, decision.refusal};
      case WithoutProgram::Kind::StartProgram:
        break;
    }
    // A condition the machine cannot give starts no program either, with the task panel's words.
    if (command.condition) {
      system::WinConditionProbes probes;
      if (std::optional<std::string> refusal = scheduler::WhyNotAwaitable(*command.condition, probes))
        return {ExitCode::Refused, std::move(*refusal)};
    }
    program = StartedProgram(exePath, command.hide);
    if (!program) return {ExitCode::NoAnswer, "Tovrek2010未能启动"};
  }
  // A program that runs but has no main window yet is still starting (another command may have started it a
  // moment ago): it is waited for as long as a start may take, and not a moment once its process has ended.
  return HandOver(arguments, *program, kProgramStartTimeoutMs).value_or(noAnswer);
}

}  // namespace tovrek::app
