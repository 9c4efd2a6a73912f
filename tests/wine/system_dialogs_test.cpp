// The production system seams that talk to the user: message boxes and the file dialog; and the clock.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <commdlg.h>

#include "system/clock_win.h"
#include "system/dialogs_win.h"
#include "system/launcher_win.h"
#include "system/power_win.h"
#include "system/privilege_win.h"
#include "win/controls.h"
#include "win/unique_handle.h"
#include "wine/fakes.h"
#include "wine/modal_script.h"
#include "wine/scratch_files.h"

namespace tovrek {
namespace {

using testing::FolderOf;
using testing::SamePath;
using testing::ScratchFolder;
using testing::WriteWholeFile;

// ---------------------------------------------------------------------------------------------------------
// Dialogs

TEST(DialogFilter, BarsBecomeNulsAndTheListEndsInTwo) {
  struct Row {
    std::wstring filter, expected;
  };
  const Row rows[] = {
      {L"可执行程序(*.exe)|*.exe", std::wstring(L"可执行程序(*.exe)\0*.exe\0\0", 20)},
      {L"图片|*.jpg;*.bmp|全部|*.*", std::wstring(L"图片\0*.jpg;*.bmp\0全部\0*.*\0\0", 23)},
      {L"", std::wstring(2, L'\0')},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].expected, system::DialogFilter(rows[i].filter));
  }
}

TEST(WinDialogs, ShowMessageShowsTheTextAndReturnsTheButton) {
  const int answers[] = {IDYES, IDNO};
  for (int answer : answers) {
    SCOPED_TRACE(answer);
    std::wstring shown, title;
    testing::WindowOpenDriver driver([&](HWND box) {
      shown = win::WindowText(::GetDlgItem(box, 0xFFFF));
      title = win::WindowText(box);
      ::PostMessageW(box, WM_COMMAND, answer, 0);
    });
    system::WinDialogs dialogs;
    EXPECT_EQ(answer, dialogs.ShowMessage(nullptr, L"确定要退出吗？", L"提示", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(1, driver.opened);
    EXPECT_EQ(L"确定要退出吗？", shown);
    EXPECT_EQ(L"提示", title);
  }
}

TEST(WinDialogs, PickFileStartsFromTheGivenPathAndTellsACancelFromAChoice) {
  ScratchFolder scratch(L"tovrek_pick");
  const std::wstring file = scratch.path() + L"新建 文件夹\\程序.exe";
  ::CreateDirectoryW(FolderOf(file).c_str(), nullptr);
  ASSERT_TRUE(WriteWholeFile(file, L"x"));
  constexpr int kFileNameBox = 0x47C;  // cmb13
  const std::wstring filter = L"可执行程序(*.exe)|*.exe";

  system::WinDialogs dialogs;
  {
    testing::WindowOpenDriver cancel([](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(std::nullopt, dialogs.PickFile(nullptr, filter, L""));
    EXPECT_EQ(1, cancel.opened);
  }
  {
    testing::WindowOpenDriver choose([&](HWND dialog) {
      ::SetDlgItemTextW(dialog, kFileNameBox, file.c_str());
      ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const auto picked = dialogs.PickFile(nullptr, filter, L"");
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(SamePath(file, *picked));
  }
  {
    // Given a path, the dialog opens in its folder with its name in the box.
    std::wstring offered;
    wchar_t folder[MAX_PATH]{};
    testing::WindowOpenDriver cancel([&](HWND dialog) {
      offered = win::WindowText(::GetDlgItem(dialog, kFileNameBox));
      ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(std::nullopt, dialogs.PickFile(nullptr, filter, file));
    EXPECT_NE(std::wstring::npos, offered.find(L"程序.exe")) << offered;
    EXPECT_TRUE(SamePath(FolderOf(file), std::wstring(folder) + L"\\")) << folder;
  }
}

TEST(WinDialogs, TheFocusComesBackToTheOwnersControlWhenABoxOrTheFileDialogCloses) {
  // An owner window with two buttons; the second has the focus when each dialog opens.
  win::UniqueWindow owner(::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                            nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(owner);
  HWND first = ::CreateWindowExW(0, L"BUTTON", L"a", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 25, owner.get(),
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
  HWND second = ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 50, 80, 25, owner.get(),
                                  reinterpret_cast<HMENU>(2), nullptr, nullptr);
  ASSERT_TRUE(first && second);
  ::SetForegroundWindow(owner.get());
  system::WinDialogs dialogs;
  {
    ::SetFocus(second);
    testing::WindowOpenDriver close([](HWND box) { ::PostMessageW(box, WM_COMMAND, IDOK, 0); });
    dialogs.ShowMessage(owner.get(), L"提示", L"提示", MB_OK);
    EXPECT_EQ(1, close.opened);
    EXPECT_EQ(::GetFocus(), second) << "after the message box";
  }
  {
    ::SetFocus(second);
    testing::WindowOpenDriver cancel([](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    dialogs.PickFile(owner.get(), L"图片(*.jpg)|*.jpg", L"");
    EXPECT_EQ(1, cancel.opened);
    EXPECT_EQ(::GetFocus(), second) << "after the file dialog";
  }
}

// ---------------------------------------------------------------------------------------------------------
// Clock

TEST(WinClock, ReadsTheSystemClockAndTickCounts) {
  system::WinClock clock;
  const auto asNumber = [](const SYSTEMTIME& t) {
    return ((((t.wYear * 13LL + t.wMonth) * 32 + t.wDay) * 24 + t.wHour) * 60 + t.wMinute) * 60 + t.wSecond;
  };
  SYSTEMTIME before{}, after{};
  const ULONGLONG ticksBefore = ::GetTickCount64();
  ::GetLocalTime(&before);
  const system::LocalTime now = clock.Now();
  const uint64_t monotonic = clock.MonotonicMs();
  const uint64_t awake = clock.AwakeMs();
  ::GetLocalTime(&after);
  const ULONGLONG ticksAfter = ::GetTickCount64();

  const SYSTEMTIME read = system::ToSystemTime(now);
  EXPECT_LE(asNumber(before), asNumber(read));
  EXPECT_LE(asNumber(read), asNumber(after));
  EXPECT_GE(monotonic, ticksBefore);
  EXPECT_LE(monotonic, ticksAfter);
  EXPECT_GT(awake, 0u);
  EXPECT_LE(awake, clock.AwakeMs());
}

}  // namespace
}  // namespace tovrek
