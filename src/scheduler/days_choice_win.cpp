/*
 * Runs a combo box and a button that together hold one set of weekdays. The list's selection is
 * the state: Days reads it back and SetDays moves it, while the user's own set is kept aside in
 * ownSet_. A click on the button opens the dialog with the result of Days and hands the answer to
 * SetDays, the same path a caller takes. Create must come first, since the other calls except
 * NameOf work on its window handles.
 */
#include "scheduler/days_choice_win.h"

#include <commctrl.h>

#include <string>

#include "scheduler/days_dialog_win.h"
#include "win/controls.h"
#include "win/text.h"

namespace tovrek::scheduler {

std::wstring DaysChoice::NameOf(Weekdays days) {
  if (!IsValidWeekdays(days)) return L"";
  if (days == kEveryDay) return L"每天";
  if (days == kWorkdays) return L"工作日";
  if (days == kWeekend) return L"周末";
  std::wstring name = L"周";
  for (int day = 1; day <= 7; ++day) {
    if (HasDay(days, day)) name += win::Widen(WeekdayName(day)).substr(1);  // "一" of "周一"
  }
  return name;
}

void DaysChoice::Create(HWND panel, int listId, int buttonId, HFONT font) {
  panel_ = panel;
  list_ = win::CreateControl(panel, {.className = WC_COMBOBOXW,
                                     .place = win::Place{3960, 1035, 1290, 1500},
                                     .id = listId,
                                     .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                                     .font = font});
  // The entries go in by the order of Entry, whose values serve as list indexes.
  for (const Weekdays days : {kEveryDay, kWorkdays, kWeekend})
    ::SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(NameOf(days).c_str()));
  ::SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"自选…"));  // until "…" has made a set
  ::SendMessageW(list_, CB_SETCURSEL, kEveryDayEntry, 0);
  button_ = win::CreateControl(panel, {.className = WC_BUTTONW,
                                       .text = L"…",
                                       .place = win::Place{5295, 1035, 300, 300},
                                       .id = buttonId,
                                       .style = BS_PUSHBUTTON | WS_TABSTOP,
                                       .font = font});
}

bool DaysChoice::OnCommand(int id, int code) {
  if (id == ::GetDlgCtrlID(button_)) {
    if (code == BN_CLICKED) ChooseDays();
    return true;
  }
  // The list's notifications are claimed but need no work, as Days asks for the selection when
  // called.
  return id == ::GetDlgCtrlID(list_);
}

void DaysChoice::Enable(bool enabled) {
  ::EnableWindow(list_, enabled);
  ::EnableWindow(button_, enabled);
}

Weekdays DaysChoice::Days() const {
  switch (::SendMessageW(list_, CB_GETCURSEL, 0, 0)) {
    case kWorkdaysEntry:
      return kWorkdays;
    case kWeekendEntry:
      return kWeekend;
    case kOwnSetEntry:
      return ownSet_;
    // CB_ERR, the answer when nothing is selected, ends here too.
    default:
      return kEveryDay;
  }
}

void DaysChoice::SetDays(Weekdays days) {
  if (!IsValidWeekdays(days)) days = kEveryDay;
  int entry = kOwnSetEntry;
  if (days == kEveryDay) {
    entry = kEveryDayEntry;
  } else if (days == kWorkdays) {
    entry = kWorkdaysEntry;
  } else if (days == kWeekend) {
    entry = kWeekendEntry;
  } else {
    // The last entry is swapped for one with the new name. Deleting a selected entry leaves the
    // list without a selection, so CB_SETCURSEL has to come after. Choosing a named set later
    // leaves ownSet_ and this entry as they are.
    ownSet_ = days;
    ::SendMessageW(list_, CB_DELETESTRING, kOwnSetEntry, 0);
    ::SendMessageW(list_, CB_INSERTSTRING, kOwnSetEntry, reinterpret_cast<LPARAM>(NameOf(days).c_str()));
  }
  ::SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

// "…": the seven days, starting from those chosen now; "确定" shows the set chosen.
void DaysChoice::ChooseDays() {
  // The top-level window is the owner, so the modal dialog disables all of it. After a cancel the
  // selection stays, and the focus still goes to the list.
  if (const std::optional<Weekdays> days = DaysDialog::Ask(::GetAncestor(panel_, GA_ROOT), Days())) SetDays(*days);
  ::SetFocus(list_);
}

}  // namespace tovrek::scheduler
