// The secondary windows as the program opens them: from the command column and the tray menu, one of each,
// and the links between them (the settings preview on the lock window, the lock closed before a power task).
#include "main_window_fixture.h"

#include <commctrl.h>

#include "real_input.h"

namespace tovrek::testing {
namespace {

class ApplicationWindowsTest : public MainWindowTest {
 protected:
  app::Application& LoadInFront() {
    app::Application& app = Load();
    BringToFront(MainHwnd());
    return app;
  }
  static bool Shown(const win::Window& window) { return window.IsOpen() && ::IsWindowVisible(window.hwnd()); }
  void TearDown() override {
    ReleaseModifiers();
    MainWindowTest::TearDown();
  }
};

TEST_F(ApplicationWindowsTest, EachCommandOpensItsOneWindowAndShowsItAgain) {
  app::Application& app = LoadInFront();
  struct Row {
    int button;
    std::function<win::Window&()> window;
    const wchar_t* caption;
  };
  const Row rows[] = {
      {ids::kTimeSync, [&]() -> win::Window& { return app.Time(); }, L"网络校时"},
      {ids::kSettings, [&]() -> win::Window& { return app.Settings(); }, L"软件设置"},
      {ids::kAbout, [&]() -> win::Window& { return app.About(); }, L"关于本软件"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(row.caption)));
    BringToFront(MainHwnd());
    Click(Control(row.button));
    win::Window& window = row.window();
    ASSERT_TRUE(PumpUntil([&] { return Shown(window); }));
    EXPECT_EQ(win::WindowText(window.hwnd()), row.caption);
    const HWND first = window.hwnd();
    ::ShowWindow(first, SW_HIDE);
    BringToFront(MainHwnd());
    Click(Control(row.button));
    EXPECT_TRUE(Shown(window));
    EXPECT_EQ(window.hwnd(), first) << "the same window, not a second one";
  }
  EXPECT_FALSE(ConfigBytes()) << "opening writes nothing";
  // The controls' font is made once and shared by the windows.
  const LRESULT mainFont = ::SendMessageW(Control(ids::kHide), WM_GETFONT, 0, 0);
  EXPECT_NE(mainFont, 0);
  EXPECT_EQ(::SendMessageW(app.Settings().Control(settings::SettingsWindow::kSaveButton), WM_GETFONT, 0, 0), mainFont);
  EXPECT_EQ(::SendMessageW(app.About().Control(app::AboutWindow::kCloseButton), WM_GETFONT, 0, 0), mainFont);
}

TEST_F(ApplicationWindowsTest, TheTrayMenuOpensTheSettingsWindow) {
  app::Application& app = Load();
  TrayCommand(tray::MenuCommand::Settings);
  EXPECT_TRUE(Shown(app.Settings()));
}

TEST_F(ApplicationWindowsTest, OpeningTheSettingsPreviewsTheStoredTransparencyOnTheHiddenLockWindow) {
  WriteConfig("[FormSet]\r\nFrmTransparency=5\r\n");
  app::Application& app = Load();
  EXPECT_FALSE(app.LockWindowMade()) << "nothing of the lock at start";
  Command(ids::kSettings);
  ASSERT_TRUE(app.LockWindowMade());
  lock::LockWindow& lock = app.Lock();
  EXPECT_TRUE(lock.IsLoaded());
  EXPECT_FALSE(::IsWindowVisible(lock.hwnd()));
  EXPECT_FALSE(lock.HoldsTaskManager()) << "a hidden lock window blocks nothing";
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(lock.hwnd(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 255 - 127);
  EXPECT_TRUE(::IsWindowVisible(MainHwnd()));
}

TEST_F(ApplicationWindowsTest, APowerTaskDueWhileLockedClosesTheLockFirstAndLeavesTheMainWindowHidden) {
  WriteConfig("[FormSet]\r\nCK_6=0\r\n");  // no warning window in the way of the clicks afterwards
  app::Application& app = LoadInFront();
  Command(ids::kTaskToggle);
  ::SendMessageW(Control(panel_ids::kDelayOption), BM_CLICK, 0, 0);
  SetText(panel_ids::kMinutesBox, L"1");
  Command(panel_ids::kArm);
  ASSERT_TRUE(TaskRunning());

  Click(Control(ids::kLock));
  lock::LockWindow& lock = app.Lock();
  ASSERT_TRUE(PumpUntil([&] { return Shown(lock); }));
  HWND box = lock.Control(lock::LockWindow::kPasswordBox);
  ::SetForegroundWindow(lock.hwnd());
  Click(box);
  TypeText(L"abc");
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return lock.IsLocked(); }));
  EXPECT_FALSE(::IsWindowVisible(MainHwnd())) << "locking hides the main window";

  for (int tick = 1; tick <= 60; ++tick) {
    if (tick == 60) {
      EXPECT_TRUE(power_.calls.empty());
    }
    Second(kDelayTimer);
  }
  EXPECT_EQ(power_.calls, (std::vector<std::string>{"privilege", "exit:12"}));
  EXPECT_FALSE(lock.IsLoaded()) << "the lock window was closed before the request";
  EXPECT_FALSE(lock.HoldsTaskManager());
  EXPECT_FALSE(::IsWindowVisible(MainHwnd())) << "the main window is not shown on the way out";

  // The filter is gone: keys reach the main window's controls again.
  ::ShowWindow(MainHwnd(), SW_SHOW);
  BringToFront(MainHwnd());
  Command(ids::kTaskToggle);
  Click(Control(panel_ids::kMinutesBox));
  PressKey(VK_BACK);
  TypeText(L"7");
  EXPECT_EQ(Text(panel_ids::kMinutesBox), L"7");
}

TEST_F(ApplicationWindowsTest, QuittingWithTheSettingsWindowOpenWritesNothing) {
  app::Application& app = Load();
  Command(ids::kSettings);
  ASSERT_TRUE(Shown(app.Settings()));
  Command(ids::kQuit);
  EXPECT_EQ(ended_, 1);
  app_.reset();  // the process ends at once: no window's close runs
  EXPECT_FALSE(ConfigBytes());
}

}  // namespace
}  // namespace tovrek::testing
