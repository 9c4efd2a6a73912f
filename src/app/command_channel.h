#pragma once
// How a second start of the program hands its command line to the one already running, and how the answer
// gets back: the request goes to the running main window as WM_COPYDATA, carrying the sender's reply window;
// the running program carries the command out and sends its answer to that window, also as WM_COPYDATA, before
// the request returns. Each side reads only payloads of the other's kind, and checks them (see
// command_payload.h).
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

// The time a second start waits for the running program's answer.
inline constexpr DWORD kAnswerTimeoutMs = 5000;

// Sender: hands `arguments` to the program's running main window and waits for the answer; nothing when no
// such window answered in time.
std::optional<Answer> HandOver(std::span<const std::string> arguments, DWORD timeoutMs = kAnswerTimeoutMs);

// Receiver, for the main window's WM_COPYDATA: the arguments of a well-formed request, else nothing.
std::optional<std::vector<std::string>> ReadRequest(const COPYDATASTRUCT& data);
// Receiver: sends `answer` to the reply window a request named (only to a reply window of this program).
bool SendAnswer(HWND replyWindow, HWND from, const Answer& answer);

// Tells the caller the answer: on the standard output when it goes to a file or a pipe, else on the console of
// the parent process when there is one; with neither, a message box for a refusal, a failure or the usage text
// (`alwaysShow`), and nothing otherwise; never a box when `boxAllowed` is false (a scheduled task has no one to
// close it).
void TellCaller(const Answer& answer, bool alwaysShow = false, bool boxAllowed = true);

}  // namespace tovrek::app
