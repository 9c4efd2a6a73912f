/*
 * Builds and runs the row of controls that describes a condition in the task panel. The window
 * controls hold what is entered; the object keeps just the panel, the probes and the kind whose
 * inputs are on show. Create must come first, since the other instance methods find their controls
 * through the panel by id. Picking a kind goes from OnCommand to ShowInputsOf, which swaps the
 * inputs and fills in defaults. Entered reads the controls back into a checked Condition, and Show
 * does the reverse.
 */
#include "scheduler/condition_choice_win.h"

#include <commctrl.h>

#include <algorithm>

#include "scheduler/task_panel_ids.h"
#include "win/controls.h"
#include "win/label.h"
#include "win/layout.h"
#include "win/text.h"

namespace tovrek::scheduler {
namespace {

using win::Place;

// The row's places: the minutes alone (无人操作), or a limit before them (网络空闲, CPU空闲).
constexpr Place kMinutesAlone{3555, 1650, 555, 270};
constexpr Place kMinutesLabelAlone{4170, 1680, 450, 255};
// Moved right to leave room for the limit box and its unit, which end at 4770.
constexpr Place kMinutesAfterLimit{4815, 1650, 420, 270};
constexpr Place kMinutesLabelAfterLimit{5265, 1680, 390, 255};

// The place is scaled by the parent's DPI, so the control must already be a child of the panel.
// Its z-order is left alone, which keeps the Tab order Create has set.
void MoveTo(HWND control, const Place& place) {
  const RECT rect = win::PlaceToRect(place, win::DpiOf(::GetParent(control)));
  ::SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A whole number as typed, or nothing.
std::optional<int> NumberIn(HWND box) {
  const std::string text = win::Narrow(win::WindowText(box));
  // Seven digits at most keep the value at 9999999 or less, so the sum below cannot overflow an
  // int.
  if (text.empty() || text.size() > 7) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // "42" goes 0, 4, 4 * 10 + 2 = 42.
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void ConditionChoice::Create(HWND panel, HWND modeBefore, HWND inputsAfter, HFONT font,
                             system::ConditionProbes* probes) {
  panel_ = panel;
  probes_ = probes;
  // An automatic radio button clears the others of its group, and groups follow the order of the
  // sibling windows. That is why the option is moved directly behind modeBefore after it is made.
  HWND option = win::CreateControl(panel, {.className = WC_BUTTONW,
                                           .text = L"条件触发",
                                           .place = Place{600, 1680, 1335, 255},
                                           .id = ids::kConditionOption,
                                           .style = BS_AUTORADIOBUTTON,
                                           .font = font});
  ::SetWindowPos(option, modeBefore, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The height of a combo box takes in the list that drops down, hence 1500 where the edit boxes
  // have 270.
  HWND list = win::CreateControl(panel, {.className = WC_COMBOBOXW,
                                         .place = Place{2160, 1650, 1290, 1500},
                                         .id = ids::kConditionList,
                                         .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                                         .font = font});
  // The names go in unsorted, so an entry's index is its index in kConditionKinds. Kind and Show
  // both count on that; a sorting style on the list would make them pick the wrong condition.
  for (const ConditionKind kind : kConditionKinds)
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Widen(ConditionName(kind)).c_str()));
  HWND limitLabel = win::CreateLabel(panel, L"<", Place{3510, 1680, 150, 255}, ids::kConditionLimitLabel, font,
                                     {.colour = win::kBlue});
  // ES_NUMBER stops typed letters, but pasted text can still hold other characters, so NumberIn
  // checks each one again. Seven digits are just enough for the largest limit, 1000000.
  HWND limit = win::CreateControl(panel, {.className = WC_EDITW,
                                          .place = Place{3660, 1650, 615, 270},
                                          .id = ids::kConditionLimitBox,
                                          .style = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP,
                                          .exStyle = WS_EX_CLIENTEDGE,
                                          .font = font});
  ::SendMessageW(limit, EM_SETLIMITTEXT, 7, 0);
  HWND unit = win::CreateLabel(panel, L"KB/s", Place{4320, 1680, 450, 255}, ids::kConditionLimitUnit, font,
                               {.colour = win::kBlue});
  HWND minutes = win::CreateControl(panel, {.className = WC_EDITW,
                                            .place = kMinutesAlone,
                                            .id = ids::kConditionMinutesBox,
                                            .style = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP,
                                            .exStyle = WS_EX_CLIENTEDGE,
                                            .font = font});
  ::SendMessageW(minutes, EM_SETLIMITTEXT, 4, 0);
  HWND minutesLabel =
      win::CreateLabel(panel, L"分钟", kMinutesLabelAlone, ids::kConditionMinutesLabel, font, {.colour = win::kBlue});
  HWND program = win::CreateControl(panel, {.className = WC_COMBOBOXW,
                                            .place = Place{3555, 1650, 2040, 1500},
                                            .id = ids::kProgramBox,
                                            .style = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                                            .font = font});
  ::SendMessageW(program, CB_LIMITTEXT, 255, 0);
  // In the Tab order after the panel's other time inputs, in the order of the row.
  HWND after = inputsAfter;
  for (HWND control : {list, limitLabel, limit, unit, minutes, minutesLabel, program}) {
    ::SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Each control goes behind the one before it, so the order of the braces above is the Tab
    // order.
    after = control;
  }
  ::SendMessageW(list, CB_SETCURSEL, 0, 0);
  // shown_ is still empty here, so this call is not skipped: it hides the limit and program
  // inputs, which were all created on the same stretch of the row.
  ShowInputsOf(ConditionKind::Idle);
  Enable(false);
}

bool ConditionChoice::OnCommand(int id, int code) {
  if (id == ids::kConditionList) {
    // The list already has its new selection when this notification arrives, so Kind reads the new
    // choice. Other notifications of the list need no work but still count as handled.
    if (code == CBN_SELCHANGE) ShowInputsOf(Kind());
    return true;
  }
  if (id == ids::kProgramBox) {
    if (code == CBN_DROPDOWN) FillPrograms();
    return true;
  }
  return false;
}

void ConditionChoice::Enable(bool enabled) {
  // The hidden inputs are switched too, so changing the kind later needs only showing and hiding.
  // The labels and the option itself are left as they are.
  for (const int id : {ids::kConditionList, ids::kConditionMinutesBox, ids::kConditionLimitBox, ids::kProgramBox})
    ::EnableWindow(::GetDlgItem(panel_, id), enabled);
}

bool ConditionChoice::Selected() const {
  return ::SendMessageW(::GetDlgItem(panel_, ids::kConditionOption), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

ConditionKind ConditionChoice::Kind() const {
  const LRESULT index = ::SendMessageW(::GetDlgItem(panel_, ids::kConditionList), CB_GETCURSEL, 0, 0);
  // With nothing selected the list answers CB_ERR, which is negative; that falls back to Idle
  // instead of indexing outside the array.
  return index >= 0 && index < static_cast<LRESULT>(std::size(kConditionKinds)) ? kConditionKinds[index]
                                                                                : ConditionKind::Idle;
}

void ConditionChoice::ShowInputsOf(ConditionKind kind) {
  // Picking the same kind again must not put the defaults over numbers the user has typed.
  if (shown_ == kind) return;
  shown_ = kind;
  const Condition defaults = DefaultCondition(kind);
  const bool program = kind == ConditionKind::ProgramEnd;
  const bool limited = kind == ConditionKind::NetIdle || kind == ConditionKind::CpuIdle;
  auto item = [this](int id) { return ::GetDlgItem(panel_, id); };
  for (const int id : {ids::kConditionLimitLabel, ids::kConditionLimitBox, ids::kConditionLimitUnit})
    ::ShowWindow(item(id), limited ? SW_SHOWNA : SW_HIDE);
  for (const int id : {ids::kConditionMinutesBox, ids::kConditionMinutesLabel})
    ::ShowWindow(item(id), program ? SW_HIDE : SW_SHOWNA);
  ::ShowWindow(item(ids::kProgramBox), program ? SW_SHOWNA : SW_HIDE);
  // The minutes box is shared by three kinds and has two places: after the limit for the network
  // and the processors, at the start of the row for Idle.
  MoveTo(item(ids::kConditionMinutesBox), limited ? kMinutesAfterLimit : kMinutesAlone);
  MoveTo(item(ids::kConditionMinutesLabel), limited ? kMinutesLabelAfterLimit : kMinutesLabelAlone);
  ::SetWindowTextW(item(ids::kConditionLimitUnit), kind == ConditionKind::CpuIdle ? L"%" : L"KB/s");
  // Defaults replace the old numbers because a value seldom suits two kinds: 30 minutes for Idle
  // becomes 3 for NetIdle. The program box keeps its text.
  if (!program) ::SetWindowTextW(item(ids::kConditionMinutesBox), std::to_wstring(defaults.minutes).c_str());
  if (limited) ::SetWindowTextW(item(ids::kConditionLimitBox), std::to_wstring(defaults.limit).c_str());
}

std::variant<Condition, std::string> ConditionChoice::Entered() const {
  Condition condition = DefaultCondition(Kind());
  if (condition.kind == ConditionKind::ProgramEnd) {
    condition.program = ProgramFileName(win::Narrow(win::WindowText(::GetDlgItem(panel_, ids::kProgramBox))));
  } else {
    // An empty or unreadable box becomes 0, which lies below the smallest value allowed for
    // minutes and limits alike. ConditionFault then supplies the message, so no separate one is
    // needed here.
    condition.minutes = NumberIn(::GetDlgItem(panel_, ids::kConditionMinutesBox)).value_or(0);
    if (condition.kind != ConditionKind::Idle)
      condition.limit = NumberIn(::GetDlgItem(panel_, ids::kConditionLimitBox)).value_or(0);
  }
  if (std::optional<std::string> fault = ConditionFault(condition)) return *fault;
  return condition;
}

void ConditionChoice::Show(const Condition& condition) {
  const auto at = std::find(std::begin(kConditionKinds), std::end(kConditionKinds), condition.kind);
  ::SendMessageW(::GetDlgItem(panel_, ids::kConditionList), CB_SETCURSEL, at - std::begin(kConditionKinds), 0);
  // Setting the selection by message sends no CBN_SELCHANGE, so the inputs are switched by hand.
  // This must come before the numbers are written, since a change of kind fills in defaults. The
  // mode option is not touched.
  ShowInputsOf(condition.kind);
  if (condition.kind == ConditionKind::ProgramEnd) {
    ::SetWindowTextW(::GetDlgItem(panel_, ids::kProgramBox), win::Widen(condition.program).c_str());
    return;
  }
  ::SetWindowTextW(::GetDlgItem(panel_, ids::kConditionMinutesBox), std::to_wstring(condition.minutes).c_str());
  if (condition.kind != ConditionKind::Idle)
    ::SetWindowTextW(::GetDlgItem(panel_, ids::kConditionLimitBox), std::to_wstring(condition.limit).c_str());
}

std::vector<std::wstring> ConditionChoice::RunningPrograms(system::ConditionProbes& probes) {
  unsigned long error = 0;
  std::vector<std::wstring> names;
  const std::optional<std::vector<system::ProcessEntry>> processes = probes.Processes(error);
  // A failed listing gives an empty list and no message; a name can still be typed.
  if (!processes) return names;
  for (const system::ProcessEntry& process : *processes) {
    const std::string name = win::Narrow(process.exeName);
    // Compares with SameProgramName, as the later search for processes does, so "Backup.exe" and
    // "backup.exe" make one entry, in the spelling met first.
    const bool known = std::any_of(names.begin(), names.end(), [&name](const std::wstring& other) {
      return SameProgramName(win::Narrow(other), name);
    });
    if (!known && !process.exeName.empty()) names.push_back(process.exeName);
  }
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    // Ordinal order without regard to case does not depend on the user's language. A failed
    // comparison returns 0 and so counts as not less.
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

// The list under the program box is filled as it opens: the programs running then; what was typed stays.
void ConditionChoice::FillPrograms() {
  if (!probes_) return;
  HWND box = ::GetDlgItem(panel_, ids::kProgramBox);
  // CB_RESETCONTENT empties the edit field along with the list, so the text is saved first and put
  // back at the end.
  const std::wstring typed = win::WindowText(box);
  ::SendMessageW(box, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& name : RunningPrograms(*probes_))
    ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  ::SetWindowTextW(box, typed.c_str());
}

}  // namespace tovrek::scheduler
