#pragma once
// The days a repeating task comes back on, in the task panel: a list of "每天", "工作日", "周末" and the user's
// own set ("自选…" until there is one), and "…" beside it, which opens a dialog of the seven days (DaysDialog)
// to make that set.
#include <windows.h>

#include "scheduler/weekdays.h"
#include "win/layout.h"

namespace tovrek::scheduler {

class DaysChoice {
 public:
  // The list's entries, top to bottom.
  enum Entry { kEveryDayEntry = 0, kWorkdaysEntry = 1, kWeekendEntry = 2, kOwnSetEntry = 3 };

  // Makes the list and the button on `panel`, with ids `listId` and `buttonId`.
  void Create(HWND panel, int listId, int buttonId, HFONT font);
  // For the panel's WM_COMMAND: true when it was the list's or the button's.
  bool OnCommand(int id, int code);
  void Enable(bool enabled);

  // The days chosen; none (0) when the list's last entry is chosen before "…" made a set.
  Weekdays Days() const;
  // Shows `days`: one of the three named sets, else the user's own.
  void SetDays(Weekdays days);

  // "周一三五" for an own set of days; "每天", "工作日", "周末" for the named ones.
  static std::wstring NameOf(Weekdays days);

 private:
  void ChooseDays();

  HWND panel_ = nullptr;
  HWND list_ = nullptr;
  HWND button_ = nullptr;
  Weekdays ownSet_ = 0;  // the days of the list's last entry; none before "…" made a set
};

}  // namespace tovrek::scheduler
