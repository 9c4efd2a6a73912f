#include "app/command_channel.h"

#include "app/command_output.h"
#include "app/single_instance_win.h"
#include "win/text.h"
#include "win/unique_handle.h"

namespace tovrek::app {
namespace {

constexpr wchar_t kReplyWindowClass[] = L"Tovrek2010.CommandReply";

struct ReplySlot {
  std::optional<Answer> answer;
};

LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_COPYDATA) {
    auto* slot = reinterpret_cast<ReplySlot*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!slot || !data || data->dwData != kAnswerTag || slot->answer) return FALSE;
    slot->answer = DecodeAnswer(data->lpData, data->cbData);
    return slot->answer ? TRUE : FALSE;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

bool SendPayload(HWND to, HWND from, ULONG_PTR tag, const std::u16string& payload, DWORD timeoutMs) {
  COPYDATASTRUCT data{};
  data.dwData = tag;
  data.cbData = static_cast<DWORD>(payload.size() * sizeof(char16_t));
  data.lpData = const_cast<char16_t*>(payload.data());
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, timeoutMs, &result) != 0 &&
         result == TRUE;
}

bool IsReplyWindow(HWND window) {
  wchar_t className[64]{};
  return window && ::GetClassNameW(window, className, 64) && lstrcmpW(className, kReplyWindowClass) == 0;
}

DWORD MsLeft(ULONGLONG end) {
  const ULONGLONG now = ::GetTickCount64();
  return now < end ? static_cast<DWORD>(end - now) : 0;
}

// Handles the messages sent to this thread (the answer among them) until `done` holds, the process ends or
// the time is up.
template <typename Done>
void PumpUntil(HANDLE process, ULONGLONG end, Done done) {
  while (!done()) {
    const DWORD left = MsLeft(end);
    if (left == 0) return;
    const DWORD woke = ::MsgWaitForMultipleObjects(process ? 1 : 0, &process, FALSE, left, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    if (process && woke == WAIT_OBJECT_0 && !done()) return;  // the program ended without answering
  }
}

void WriteAll(HANDLE out, const std::string& bytes) {
  DWORD written = 0;
  for (size_t done = 0; done < bytes.size(); done += written) {
    if (!::WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
        written == 0)
      return;
  }
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

std::optional<Answer> HandOver(std::span<const std::string> arguments, DWORD program, DWORD windowTimeoutMs,
                               DWORD answerTimeoutMs) {
  const std::optional<std::u16string> request = EncodeRequest(arguments);
  if (!request) return std::nullopt;
  win::UniqueHandleKernel process(::OpenProcess(SYNCHRONIZE, FALSE, program));
  if (!process) return std::nullopt;
  // The program may still be making its window: look for it until the time is up.
  const ULONGLONG windowEnd = ::GetTickCount64() + windowTimeoutMs;
  HWND target = MainWindowOf(program);
  while (!target && MsLeft(windowEnd) > 0) {
    if (::WaitForSingleObject(process.get(), 50) == WAIT_OBJECT_0) return std::nullopt;
    target = MainWindowOf(program);
  }
  if (!target) return std::nullopt;

  WNDCLASSEXW replyClass{};
  replyClass.cbSize = sizeof replyClass;
  replyClass.lpfnWndProc = ReplyProc;
  replyClass.hInstance = ::GetModuleHandleW(nullptr);
  replyClass.lpszClassName = kReplyWindowClass;
  ::RegisterClassExW(&replyClass);  // fails harmlessly when registered already
  ReplySlot slot;
  win::UniqueWindow reply(::CreateWindowExW(0, kReplyWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            ::GetModuleHandleW(nullptr), &slot));
  if (!reply) return std::nullopt;
  // Taken at once; the answer comes when the requests before it have been carried out.
  const ULONGLONG answerEnd = ::GetTickCount64() + answerTimeoutMs;
  const bool taken = SendPayload(target, reply.get(), kRequestTag, *request, answerTimeoutMs);
  if (taken) PumpUntil(process.get(), answerEnd, [&] { return slot.answer.has_value(); });
  return slot.answer;
}

std::optional<std::vector<std::string>> ReadRequest(const COPYDATASTRUCT& data) {
  if (data.dwData != kRequestTag) return std::nullopt;
  return DecodeRequest(data.lpData, data.cbData);
}

bool SendAnswer(HWND replyWindow, HWND from, const Answer& answer) {
  if (!IsReplyWindow(replyWindow)) return false;
  const std::optional<std::u16string> payload = EncodeAnswer(answer);
  return payload && SendPayload(replyWindow, from, kAnswerTag, *payload, kAnswerTimeoutMs);
}

void TellCaller(const Answer& answer, bool utf8, bool alwaysShow, bool boxAllowed) {
  if (answer.text.empty()) return;
  const bool failed = answer.code == ExitCode::Refused || answer.code == ExitCode::NoAnswer;
  HANDLE out = ::GetStdHandle(failed ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (out == INVALID_HANDLE_VALUE || (out && ::GetFileType(out) == FILE_TYPE_UNKNOWN)) out = nullptr;
  win::UniqueFile console;
  Destination destination = Destination::None;
  if (out) {
    destination = IsConsole(out) ? Destination::Console : Destination::Bytes;
  } else if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    console.reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    if (console) {
      out = console.get();
      destination = Destination::Console;
    }
  }
  const std::string lines = WithCrLf(answer.text);
  switch (ChooseOutputForm(destination, utf8, failed || alwaysShow)) {
    case OutputForm::ConsoleText: {
      // The prompt of the shell that started a program of the desktop is already back: start on a line of our own.
      const std::wstring text = (console ? L"\r\n" : L"") + win::Widen(lines);
      DWORD written = 0;
      ::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      break;
    }
    case OutputForm::OemBytes:
      WriteAll(out, win::ToCodePage(win::Widen(lines), ::GetOEMCP()));
      break;
    case OutputForm::Utf8Bytes:
      WriteAll(out, lines);
      break;
    case OutputForm::MessageBox:
      if (boxAllowed)
        ::MessageBoxW(nullptr, win::Widen(answer.text).c_str(), L"Tovrek2010",
                      MB_OK | (failed ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
      break;
    case OutputForm::Nothing:
      break;
  }
  if (console) {
    console.reset();
    ::FreeConsole();
  }
}

}  // namespace tovrek::app
