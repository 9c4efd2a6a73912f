// The main window at its start: its small icon, the task panel made on first use, a start hidden in the tray.
#include "main_window_fixture.h"

#include <commctrl.h>

#include "win/skin.h"
#include "wine/real_input.h"

namespace tovrek::testing {
namespace {

TEST_F(MainWindowTest, TheSmallIconIsTheIconFilesImageAtTheSystemsSmallSize) {
  Load();
  auto widthOf = [](HICON icon) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return -1;
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return static_cast<int>(bitmap.bmWidth);
  };
  const auto small = reinterpret_cast<HICON>(::SendMessageW(MainHwnd(), WM_GETICON, ICON_SMALL, 0));
  const auto large = reinterpret_cast<HICON>(::SendMessageW(MainHwnd(), WM_GETICON, ICON_BIG, 0));
  EXPECT_EQ(widthOf(small), ::GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(widthOf(large), ::GetSystemMetrics(SM_CXICON));
}

}  // namespace
}  // namespace tovrek::testing

namespace tovrek::testing {
namespace {

TEST_F(MainWindowTest, TheTaskPanelIsMadeOnFirstUseAndAnUnopenedOneSavesWhatWasRestored) {
  WriteConfig("[ShtuTime]\r\nDtHh=25\r\nDtMm=7\r\nDtSs=8\r\nTxtMm=45\r\n[TimeStyle]\r\nOpt1=true\r\nOpt2=TRUE\r\n");
  app::Application& app = Load();
  EXPECT_FALSE(app.Main().Tasks().Created()) << "nothing of the task panel at start";
  EXPECT_EQ(app.Main().Tasks().SelectedAction(), system::TaskAction::ShutDown) << "the first action";
  dialogs_.answers = {IDYES};
  ::SendMessageW(MainHwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(app.Main().Tasks().Created());
  // The hour that did not convert is saved as the picker would have shown it; both options set leave the
  // second selected.
  EXPECT_EQ(ConfigBytes().value_or("<none>"),
            "[ShtuTime]\r\nDtHh=12\r\nDtMm=7\r\nDtSs=8\r\nTxtMm=45\r\n[TimeStyle]\r\nOpt1=False\r\nOpt2=True\r\n"
            "Daily=False\r\nDays=1,2,3,4,5,6,7\r\n");
}

}  // namespace
}  // namespace tovrek::testing

namespace tovrek::testing {
namespace {

TEST_F(MainWindowTest, AStartHiddenInTheTrayMakesTheControlsOnlyWhenShown) {
  WriteConfig("[FormSet]\r\nCK_2=1\r\n");
  Load();
  EXPECT_FALSE(::IsWindowVisible(MainHwnd()));
  EXPECT_TRUE(TrayIconShown());
  EXPECT_EQ(::GetWindow(MainHwnd(), GW_CHILD), nullptr) << "no controls while hidden";
  Tick(MainHwnd(), ids::kClockTimer);  // the clock's second passes without them

  TrayCommand(tray::MenuCommand::Show);
  EXPECT_TRUE(::IsWindowVisible(MainHwnd()));
  EXPECT_EQ(Text(ids::kTaskToggle), L"添加任务");
  clock_.now = {2011, 1, 2, 9, 5, 7};
  Tick(MainHwnd(), ids::kClockTimer);
  EXPECT_EQ(Text(ids::kDigit + 5), L"7");
}

}  // namespace
}  // namespace tovrek::testing
