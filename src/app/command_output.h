#pragma once
// How a command's answer reaches the one who gave it, as Windows' own command-line tools write: into a console
// as Unicode text; into a pipe or a file as bytes in the console's (OEM) code page, 936 on Chinese Windows,
// which cmd's "type", PowerShell and most tools read a redirected program's output in, or in UTF-8 when the line
// asks for it ("/utf8"); every line ended by CR LF.
#include <string>
#include <string_view>

namespace tovrek::app {

// What the caller's standard output (or error) is.
enum class Destination {
  Console,  // a console: its own, or the console of the process that started this one
  Bytes,    // a pipe, a file or another device
  None,     // nothing: started from the desktop, a shortcut or the Task Scheduler
};

enum class OutputForm {
  ConsoleText,  // written as Unicode text (WriteConsoleW)
  OemBytes,     // bytes in the OEM code page
  Utf8Bytes,    // bytes in UTF-8
  MessageBox,   // shown in a box: nowhere else to say it
  Nothing,      // not told: the exit code says it
};

// The form of an answer. `mustShow`: with nowhere to print it, the text is still shown (a refusal, a failure to
// answer, the usage text asked for); any other answer is then left to the exit code.
OutputForm ChooseOutputForm(Destination destination, bool utf8, bool mustShow);

// `text` (UTF-8) as lines ended by CR LF: a line feed alone becomes CR LF, CR LF stays, and a last line gets its
// end. An empty text stays empty.
std::string WithCrLf(std::string_view text);

}  // namespace tovrek::app
