#pragma once
// Start-up timing for the start-up benchmark. With the environment variable TOVREK_STARTUP_TRACE naming a file,
// the start notes when each of its steps ended, in milliseconds since the process was created, and writes one
// "step milliseconds" line per step to that file once the first screen has painted. With TOVREK_STARTUP_HANDSHAKE
// naming a file as well, each step writes its name there and waits until an outside sampler (the benchmark, which
// reads the process's memory from the host) has removed it. Without the first variable every call returns at once.
namespace tovrek::win {

// Reads the variable; call first thing in the program.
void BeginStartupTrace();
// Notes that `step` (one word, no blanks) has just ended.
void MarkStartupStep(const char* step);
// Runs the messages already waiting (the first paints), notes "idle" and writes the file.
void FinishStartupTrace();

}  // namespace tovrek::win
