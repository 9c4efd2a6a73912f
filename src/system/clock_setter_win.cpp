#include "system/clock_setter_win.h"

#include <windows.h>

#include <string>

#include "win/text.h"
#include "system/privilege_win.h"

namespace tovrek::system {
namespace {

// The system's message for `error`, without its line end.
std::string SystemWords(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length && text ? std::wstring(text, length) : L"错误代码 " + std::to_wstring(error);
  if (text) ::LocalFree(text);
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ')) words.pop_back();
  return win::Narrow(words);
}

}  // namespace

ClockSetReport WinClockSetter::SetUtc(const UtcTime& time) {
  SYSTEMTIME utc{};
  utc.wYear = static_cast<WORD>(time.year);
  utc.wMonth = static_cast<WORD>(time.month);
  utc.wDay = static_cast<WORD>(time.day);
  utc.wHour = static_cast<WORD>(time.hour);
  utc.wMinute = static_cast<WORD>(time.minute);
  utc.wSecond = static_cast<WORD>(time.second);
  utc.wMilliseconds = static_cast<WORD>(time.millisecond);
  DWORD error = ERROR_SUCCESS;
  {
    // Enabled for the call only.
    ProcessPrivilege privilege(SE_SYSTEMTIME_NAME);
    const bool set = ::SetSystemTime(&utc) != FALSE;
    error = ::GetLastError();
    privilege.Restore();
    if (set) return {ClockSetResult::Set, ""};
  }
  const bool notPermitted = error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED;
  return {notPermitted ? ClockSetResult::NotPermitted : ClockSetResult::Failed, SystemWords(error)};
}

}  // namespace tovrek::system
