#pragma once
// The fixture of the tests driven by real input on the real main window: loaded in front, a list picked with
// the mouse, Tab to a control.
#include "main_window_fixture.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "real_input.h"
#include "scheduler/days_dialog_win.h"

namespace tovrek::testing {

class UserInputTest : public MainWindowTest {
 protected:
  app::Application& LoadInFront() {
    app::Application& app = Load();
    BringToFront(MainHwnd());
    return app;
  }
  // Opens the action list with a click and clicks entry `index` in it.
  void MousePick(int listId, int index) {
    HWND list = Control(listId);
    Click(list);
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }, 2000))
        << "the list opened";
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(list, &info));
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    ClickAt(info.hwndList, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    PumpUntil([&] { return ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == FALSE; }, 2000);
    PumpPending();
  }
  // Presses Tab until `control` has the focus (a full round at most).
  void TabTo(HWND control) {
    for (int step = 0; step < 20 && ::GetFocus() != control; ++step) PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), control) << "Tab reaches control " << ::GetDlgCtrlID(control);
  }
};

}  // namespace tovrek::testing
