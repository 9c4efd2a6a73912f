#include "system/clock_setter_win.h"

#include <windows.h>

#include <string>

#include "win/text.h"
#include "system/system_words_win.h"
#include "system/privilege_win.h"

namespace tovrek::system {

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
