#pragma once
// Runs of the real exe as scripts start it, for the drivers of the command line: its output going into a pipe
// that the driver reads to its end, as a caller's redirection or "for /f" does, several of them at the same
// moment, and the program that such a start leaves running, found by its main window.
#include <windows.h>

#include <string>
#include <vector>

#include "e2e_driver_win.h"

namespace tovrek::e2e {

// One run of the exe with its standard output and error going into one pipe of the driver's.
struct PipedRun {
  std::wstring arguments;
  bool started = false;
  DWORD code = STILL_ACTIVE;
  std::string bytes;          // everything it wrote, byte for byte
  double endOfPipe = -1;      // seconds from its start until every writer of the pipe had let go; -1: not in time
  double exited = -1;         // seconds from its start until it ended; -1: not in time
  std::wstring Text() const;  // the bytes read in the console's code page, without the last line end
};

// Starts the folder's exe once for each line, all at the same moment, reads each pipe until its end, and waits
// for each process to end, up to `timeoutMs` in all. Prints what each wrote and its code.
std::vector<PipedRun> RunWithPipes(const AppFolder& folder, const std::vector<std::wstring>& lines, DWORD timeoutMs);
PipedRun RunWithPipe(const AppFolder& folder, const std::wstring& arguments, DWORD timeoutMs);

// The process id of the program, once it has made its main window (shown or not); 0 when none came in time.
DWORD WaitForProgram(DWORD timeoutMs);

}  // namespace tovrek::e2e
