#pragma once
// The modal dialog of the seven days, "周一" to "周日", each a check box, with "确定" and "取消". The dialog
// manager takes the keys: Tab and the arrows move, Space ticks, Enter is "确定", Escape "取消".
#include <windows.h>

#include <optional>

#include "scheduler/weekdays.h"

namespace tovrek::scheduler {

class DaysDialog {
 public:
  static constexpr wchar_t kCaption[] = L"选择星期";
  static constexpr int kFirstDayBox = 100;  // 周一; 周日 is kFirstDayBox + 6

  // The days ticked at "确定" (at least one: "确定" with none ticked does nothing), nothing after "取消".
  static std::optional<Weekdays> Ask(HWND owner, Weekdays ticked);
};

}  // namespace tovrek::scheduler
