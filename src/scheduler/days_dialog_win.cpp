/*
 * Builds a dialog template in memory, runs it modally and returns the days ticked. Ask fills a
 * Template, then passes its bytes and the address of a DialogState to the dialog manager.
 * DialogProc sets the boxes from that state at the start and writes it back on an accepted IDOK.
 * The state lives on Ask's stack, which is enough because the modal call returns after the dialog
 * has ended.
 */
#include "scheduler/days_dialog_win.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "win/text.h"

namespace tovrek::scheduler {
namespace {

// A dialog template built in memory: DLGTEMPLATE, then its items, each on a DWORD boundary (dialog units).
class Template {
 public:
  // The order of the appends is the layout Windows reads: header, menu, class, caption, and the
  // font size and face that DS_SETFONT announces. `items` must equal the number of Item calls that
  // follow.
  Template(std::wstring_view caption, short width, short height, int items) {
    DLGTEMPLATE head{};
    head.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head.cdit = static_cast<WORD>(items);
    head.cx = width;
    head.cy = height;
    Append(&head, sizeof head);
    Word(0);  // no menu
    Word(0);  // the standard class
    Text(caption);
    Word(9);  // points
    Text(L"宋体");
  }
  void Item(std::wstring_view text, WORD id, DWORD style, short x, short y, short cx, short cy) {
    // Strings leave the size off a boundary. An item with a two-character text takes 18 + 4 + 6 +
    // 2 = 30 bytes, so two bytes of padding come before the next.
    Align();
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Append(&item, sizeof item);
    Word(0xFFFF);
    Word(0x0080);  // the button class
    Text(text);
    Word(0);  // no creation data
  }
  // Valid until the next append, which may move the vector's storage; call it after the last Item.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Append(const void* data, size_t size) {
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }
  void Word(WORD value) { Append(&value, sizeof value); }
  void Text(std::wstring_view text) {
    Append(text.data(), text.size() * sizeof(wchar_t));
    Word(0);
  }
  void Align() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<unsigned char> bytes_;  // its storage starts on a DWORD boundary, as the template must
};

struct DialogState {
  Weekdays days = 0;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the pointer, and some messages arrive before that, so the
  // other cases must not use it unless they come later.
  auto* state = reinterpret_cast<DialogState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<DialogState*>(lParam);
      for (int day = 1; day <= 7; ++day)
        ::CheckDlgButton(dialog, DaysDialog::kFirstDayBox + day - 1, HasDay(state->days, day) ? BST_CHECKED : 0);
      return TRUE;  // the focus on the first box
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // Gathered in a local, so a refused "确定" leaves the state untouched and the dialog open.
        Weekdays days = 0;
        for (int day = 1; day <= 7; ++day)
          if (::IsDlgButtonChecked(dialog, DaysDialog::kFirstDayBox + day - 1) == BST_CHECKED) days |= DayBit(day);
        if (days == 0) {
          ::MessageBeep(MB_ICONEXCLAMATION);  // at least one day
          return TRUE;
        }
        state->days = days;
        ::EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<Weekdays> DaysDialog::Ask(HWND owner, Weekdays ticked) {
  // Seven boxes in a row, the buttons below them.
  Template dialog(kCaption, 206, 58, 9);
  // Box 7 starts at 7 + 6 * 28 = 175 and ends at 202, inside the width of 206. WS_GROUP on the
  // first box and on "确定" bounds the arrow keys to the seven boxes.
  for (int day = 1; day <= 7; ++day) {
    dialog.Item(win::Widen(WeekdayName(day)), static_cast<WORD>(kFirstDayBox + day - 1),
                BS_AUTOCHECKBOX | WS_TABSTOP | (day == 1 ? WS_GROUP : 0), static_cast<short>(7 + (day - 1) * 28), 10,
                27, 12);
  }
  dialog.Item(L"确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 96, 34, 50, 14);
  dialog.Item(L"取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 150, 34, 50, 14);
  DialogState state{ticked};
  const INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), dialog.Get(), owner, DialogProc,
                                                   reinterpret_cast<LPARAM>(&state));
  // Covers a dialog that could not be created as well as "取消".
  if (result != IDOK) return std::nullopt;
  return state.days;
}

}  // namespace tovrek::scheduler
