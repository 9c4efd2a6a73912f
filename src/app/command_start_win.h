#pragma once
// A start with a command for the program: it hands the command over and never becomes the program itself, so
// that whoever started it (a script's "start /wait", a redirected pipe) gets the answer and the exit code at once.
#include <span>
#include <string>

#include "app/command_line.h"
#include "app/command_payload.h"

namespace tovrek::app {

// How long a start waits for the main window of a program it has just started. Where the kernel does not run
// 32-bit code, the shipped exe runs emulated and takes over a minute to make its window; elsewhere a fraction
// of a second.
inline constexpr unsigned long kProgramStartTimeoutMs = 180000;

// Gives `command` (parsed from `arguments`) to the program that runs; when none runs, answers /status and
// /cancel alone itself, refuses a task the task panel would refuse, or starts the program `exePath` as a
// process of its own (holding none of this process's handles, hidden for /hide) and gives it the command as to
// any running copy. The answer to print, with its exit code.
Answer GiveCommand(std::span<const std::string> arguments, const Command& command, const std::wstring& exePath);

}  // namespace tovrek::app
