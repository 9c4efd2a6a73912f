// End-to-end check of the task history: the real exe carries a short reminder out and has another cancelled by
// "/cancel", and "/history" then prints both lines, as a script reads them from a pipe, whether or not the program
// runs; the file beside the exe is UTF-8 with a byte-order mark and CR LF.
//
// Usage: history_e2e <path of Tovrek2010.exe>
//
// Before any task, "/history" says there is none yet (exit 0) and starts no program; "/history 0" is refused (exit
// 2). "/remind 历史一 /in 0.1 /hide" starts the program, whose reminder shows 6 s later; "/remind 历史二 /in 5" is
// then cancelled with "/cancel". "/history" prints the two lines in the console's code page, "/history 1 /utf8"
// the last in UTF-8; with the program ended, "/history" still prints both. Prints one PASS or FAIL line per check
// and returns 0 when all passed.
#include <windows.h>

#include <string>
#include <vector>

#include "command_driver_win.h"
#include "e2e_driver_win.h"
#include "scheduler/reminder_window_win.h"
#include "wine/file_contents.h"

namespace {

using namespace tovrek::e2e;
using tovrek::scheduler::ReminderWindow;

constexpr wchar_t kCarriedOut[] = L"  消息提醒 ";  // after the line's date and time
constexpr wchar_t kFirstEnd[] = L" 「历史一」  已执行";
constexpr wchar_t kSecondEnd[] = L" 「历史二」  已取消（命令行）";

bool EndsWith(const std::wstring& text, const std::wstring& end) { return text.ends_with(end); }

// A line of the history: "YYYY-MM-DD hh:mm:ss  消息提醒 hh:mm:ss 「…」  …".
bool IsHistoryLine(const std::wstring& line, const std::wstring& end) {
  return line.size() > 19 && line[4] == L'-' && line[7] == L'-' && line[10] == L' ' && line[13] == L':' &&
         line.substr(19, 7) == kCarriedOut && EndsWith(line, end);
}

bool TwoLines(const PipedRun& run, const std::wstring& what) {
  const std::vector<std::wstring> lines = Lines(run.Text());
  return Check(
      run.code == 0 && lines.size() == 2 && IsHistoryLine(lines[0], kFirstEnd) && IsHistoryLine(lines[1], kSecondEnd),
      what + L": exit code 0 and the two lines, carried out then cancelled");
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek history")) return false;

  // Into a file, not a pipe: the first window of a Wine session starts its desktop process, which keeps the
  // handles it was started with, a pipe's included, and the pipe would not end while it runs.
  const Outcome none = RunToEnd(folder, L"/history", 1);
  Check(none.code == 0 && none.output.find(L"还没有任务记录") == 0, L"/history before any task: none yet, exit 0");
  Check(WaitForProgram(2000) == 0, L"/history starts no program");
  const PipedRun zero = RunWithPipe(folder, L"/history 0", kStepTimeoutMs);
  Check(zero.code == 2 && zero.Text().find(L"参数 /history 的行数应为 1 到 1000 之间的整数：0") == 0,
        L"/history 0 is refused with exit 2 and the reason");

  const PipedRun armed = RunWithPipe(folder, L"/remind 历史一 /in 0.1 /hide", kStartTimeoutMs);
  Check(armed.code == 0, L"a 6-second reminder armed");
  Process program;
  if (!program.Adopt(WaitForProgram(kStepTimeoutMs), L"the program it started")) return false;
  HWND reminder = nullptr;
  WaitFor(30000, [&] { return (reminder = FindTopLevel(program.pid(), ReminderWindow::kClassName, nullptr)); });
  if (!Check(reminder != nullptr, L"the reminder showed")) return false;
  ::PostMessageW(reminder, WM_CLOSE, 0, 0);

  Check(RunWithPipe(folder, L"/remind 历史二 /in 5", kStepTimeoutMs).code == 0, L"a second reminder armed");
  Check(RunWithPipe(folder, L"/cancel", kStepTimeoutMs).code == 0, L"/cancel");

  const PipedRun history = RunWithPipe(folder, L"/history", kStepTimeoutMs);
  TwoLines(history, L"/history while the program runs");
  Check(history.bytes.find("\r\n") != std::string::npos && history.bytes.find("\xE5\x8E\x86") == std::string::npos,
        L"in the console's code page (936), not UTF-8");
  const PipedRun last = RunWithPipe(folder, L"/history 1 /utf8", kStepTimeoutMs);
  Check(last.code == 0 &&
            last.bytes.ends_with("\xE3\x80\x8C\xE5\x8E\x86\xE5\x8F\xB2\xE4\xBA\x8C\xE3\x80\x8D  "
                                 "\xE5\xB7\xB2\xE5\x8F\x96\xE6\xB6\x88\xEF\xBC\x88\xE5\x91\xBD\xE4\xBB"
                                 "\xA4\xE8\xA1\x8C\xEF\xBC\x89\r\n") &&
            last.bytes.find("\r\n") == last.bytes.size() - 2,
        L"/history 1 /utf8: the last line alone, in UTF-8");

  const std::optional<std::string> file = tovrek::testing::FileBytes(folder.File(L"任务记录.txt"));
  Check(file && file->starts_with("\xEF\xBB\xBF") && file->ends_with("\r\n") &&
            file->find('\n') == file->find("\r\n") + 1,
        L"任务记录.txt beside the exe: a byte-order mark and CR LF");

  Check(program.Terminate(), L"the program ended");
  TwoLines(RunWithPipe(folder, L"/history", kStartTimeoutMs), L"/history with no program running");
  Check(WaitForProgram(2000) == 0, L"and it started none");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"history_e2e", L"task history end to end", Run); }
