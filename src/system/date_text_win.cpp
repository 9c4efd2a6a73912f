#include "system/date_text_win.h"

#include "system/clock_win.h"

namespace tovrek::system {

std::wstring GeneralDateTimeText(const LocalTime& time) {
  const SYSTEMTIME converted = ToSystemTime(time);
  wchar_t date[64]{};
  wchar_t clock[64]{};
  ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &converted, nullptr, date, 64);
  ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &converted, nullptr, clock, 64);
  return std::wstring(date) + L" " + clock;
}

}  // namespace tovrek::system
