#pragma once
// How a start with a command hands it to the program that runs, and how the answer gets back: the request goes
// to the running program's main window as WM_COPYDATA, carrying the sender's reply window; the program takes it
// at once, carries requests out one after another, and sends each answer to its reply window, also as
// WM_COPYDATA. Each side reads only payloads of the other's kind, and checks them (see command_payload.h).
#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/command_payload.h"

namespace tovrek::app {

// WM_COPYDATA tags of the two payloads: "Tv" and the kind.
inline constexpr ULONG_PTR kRequestTag = 0x54760001;
inline constexpr ULONG_PTR kAnswerTag = 0x54760002;

// The time a start with a command waits for the running program's answer once its request was sent, and for
// the main window of a program that runs already (it may still be making it).
inline constexpr DWORD kAnswerTimeoutMs = 5000;

// Sender: hands `arguments` to the main window of the program whose process id is `program` (a window of the
// class in any other process is passed over), looking for it up to `windowTimeoutMs`, and waits up to
// `answerTimeoutMs` for the answer. Nothing when no such window took the request, the program ended, or no
// answer came in time.
std::optional<Answer> HandOver(std::span<const std::string> arguments, DWORD program,
                               DWORD windowTimeoutMs = kAnswerTimeoutMs, DWORD answerTimeoutMs = kAnswerTimeoutMs);

// Receiver, for the main window's WM_COPYDATA: the arguments of a well-formed request, else nothing.
std::optional<std::vector<std::string>> ReadRequest(const COPYDATASTRUCT& data);
// Receiver: sends `answer` to the reply window a request named (only to a reply window of this program).
bool SendAnswer(HWND replyWindow, HWND from, const Answer& answer);

// Tells the caller the answer (see command_output.h): on the standard output, or the standard error for a
// refusal or a failure to answer, when it is a console, a pipe or a file; else on the console of the process
// that started this one; with neither, a box for a refusal, a failure or the usage text (`alwaysShow`), and
// nothing otherwise; never a box when `boxAllowed` is false (a scheduled task has no one to close it). `utf8`:
// bytes go out in UTF-8 instead of the OEM code page.
void TellCaller(const Answer& answer, bool utf8, bool alwaysShow = false, bool boxAllowed = true);

}  // namespace tovrek::app
