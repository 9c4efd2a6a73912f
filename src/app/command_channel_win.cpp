#include "app/command_channel.h"

#include "app/main_window.h"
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
    if (!slot || !data || data->dwData != kAnswerTag) return FALSE;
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

void WriteAll(HANDLE out, const std::string& bytes) {
  DWORD written = 0;
  for (size_t done = 0; done < bytes.size(); done += written) {
    if (!::WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
        written == 0)
      return;
  }
}

}  // namespace

std::optional<Answer> HandOver(std::span<const std::string> arguments, DWORD timeoutMs) {
  const std::optional<std::u16string> request = EncodeRequest(arguments);
  if (!request) return std::nullopt;
  // The running program may still be making its window: look for it until the time is up.
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  HWND target = ::FindWindowW(kMainWindowClass, nullptr);
  while (!target && ::GetTickCount64() < end) {
    ::Sleep(50);
    target = ::FindWindowW(kMainWindowClass, nullptr);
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
  const ULONGLONG now = ::GetTickCount64();
  const DWORD left = now < end ? static_cast<DWORD>(end - now) : 0;
  if (!SendPayload(target, reply.get(), kRequestTag, *request, left < 1000 ? 1000 : left)) return std::nullopt;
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

void TellCaller(const Answer& answer, bool alwaysShow, bool boxAllowed) {
  if (answer.text.empty()) return;
  HANDLE out = ::GetStdHandle(
      answer.code == ExitCode::Refused || answer.code == ExitCode::NoAnswer ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE) {
    const DWORD type = ::GetFileType(out);
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
      WriteAll(out, answer.text + "\r\n");  // UTF-8, for scripts and log files
      return;
    }
  }
  const std::wstring text = win::Widen(answer.text);
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    win::UniqueFile console(
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (console) {
      const std::wstring line = L"\r\n" + text + L"\r\n";
      DWORD written = 0;
      ::WriteConsoleW(console.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    ::FreeConsole();
    return;
  }
  const bool failed = answer.code == ExitCode::Refused || answer.code == ExitCode::NoAnswer;
  if (boxAllowed && (failed || alwaysShow))
    ::MessageBoxW(nullptr, text.c_str(), L"Tovrek2010", MB_OK | (failed ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
}

}  // namespace tovrek::app
