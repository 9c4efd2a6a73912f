#pragma once
// The tray menu as the user sees it, and an item taken from it with the keys: for the tests of the tray icon on
// its own and of the program's.
#include <windows.h>

#include <gtest/gtest.h>

#include "tray/tray_icon.h"

namespace tovrek::testing {

// The menu's items top to bottom (its separators have no text); none checked, none the default.
inline void ExpectTrayMenuItems(HMENU menu) {
  const wchar_t* const expected[] = {L"显示程序", L"隐藏程序", L"",         L"关闭计算机", L"重启计算机", L"注销计算机",
                                     L"",         L"软件设置", L"软件官网", L"",           L"退出软件"};
  ASSERT_EQ(::GetMenuItemCount(menu), 11);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    wchar_t text[32]{};
    ::GetMenuStringW(menu, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, expected[i]);
    EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_CHECKED | MF_DEFAULT), 0u);
  }
}

// For the open menu's own loop (posted from a ModalScript): the down arrow goes to `command`'s item, skipping
// the separators, and Enter takes it.
inline void TakeFromOpenMenu(tray::MenuCommand command) {
  HWND menu = ::FindWindowW(L"#32768", nullptr);
  ASSERT_TRUE(menu) << "the tray menu is open";
  for (int step = 0; step <= static_cast<int>(command); ++step) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace tovrek::testing
