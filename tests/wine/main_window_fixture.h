#pragma once
// A main window on fakes, with its configuration file in a folder of its own.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "config/config_file.h"
#include "config/win_file_store.h"
#include "app/control_ids.h"
#include "scheduler/task_panel_ids.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/program_icons.h"
#include "condition_fakes.h"
#include "fakes.h"
#include "file_contents.h"
#include "modal_script.h"
#include "tray_menu_checks.h"
#include "window_checks.h"
#include "resource_ids.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/running_task.h"
#include "tray/tray_icon.h"
#include "win/controls.h"
#include "win/picture.h"

namespace tovrek::testing {

namespace ids = app::ids;
namespace panel_ids = scheduler::ids;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshFolder(L"tovrek-main-");
    configPath_ = folder_ / L"配置.ini";
    config_ = std::make_unique<config::ConfigFile>(configPath_.native(), store_);
    history_ = std::make_unique<scheduler::HistoryFile>((folder_ / L"任务记录.txt").native(), store_);
    background_ = win::LoadBitmapResource(IDR_BACKGROUND);
    taskPicture_ = win::LoadJpegResource(IDR_TASKPANEL);
  }

  void TearDown() override {
    app_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Writes the configuration file as GBK bytes (the test sources are UTF-8, so only ASCII content here).
  void WriteConfig(const std::string& bytes) {
    std::ofstream out(configPath_, std::ios::binary);
    out << bytes;
  }
  std::optional<std::string> ConfigBytes() const { return FileBytes(configPath_.native()); }

  app::Application& Load(bool expectLoaded = true) {
    app_.reset();
    services_ = std::make_unique<app::AppServices>(app::AppServices{
        .clock = clock_,
        .power = power_,
        .launcher = launcher_,
        .dialogs = dialogs_,
        .config = *config_,
        .clockSetter = clockSetter_,
        .runRegistry = runRegistry_,
        .zone = zone_,
        .exePath = (folder_ / L"Tovrek2010.exe").native(),
        .anotherInstanceRunning = [this] { return anotherInstance_; },
        .endProcess = [this] { ++ended_; },
        .prompt = [this](HWND owner, const std::wstring& caption) -> std::optional<std::wstring> {
          if (realPrompt_) return scheduler::InputPrompt::Ask(owner, caption, background_.get(), icons_.smallIcon);
          promptCaptions_.push_back(caption);
          promptWhileListDropped_.push_back(::SendMessageW(Control(panel_ids::kActionList), CB_GETDROPPEDSTATE, 0, 0) !=
                                            FALSE);
          if (promptAnswers_.empty()) return std::nullopt;
          auto answer = promptAnswers_.front();
          promptAnswers_.pop_front();
          return answer;
        },
        .icon = icons_.largeIcon,
        .smallIcon = icons_.smallIcon,
        .background = background_.get(),
        .history = history_.get(),
        .taskPanelPicture = [this] { return taskPicture_.get(); },
        .probes = probes_,
        .idleMinuteMs = idleMinuteMs_});
    app_ = std::make_unique<app::Application>(*services_);
    EXPECT_EQ(app_->Start(), expectLoaded);
    return *app_;
  }

  app::MainWindow& Main() const { return app_->Main(); }
  HWND MainHwnd() const { return app_->Main().hwnd(); }
  bool TaskRunning() const { return app_->Task().Running(); }
  // Asks the shell whether the main window's icon is in the notification area.
  bool TrayIconShown() const {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = MainHwnd();
    return ::Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
  }
  // A control of the main window or of either panel, as the program has made it (nullptr before that: the task
  // panel is made when it is first opened or a command needs its inputs).
  HWND Control(int id) const { return app_->Main().Control(id); }
  // Opens the task panel as the user does: "添加任务" clicked.
  void OpenTaskPanel() {
    ASSERT_EQ(Text(ids::kTaskToggle), L"添加任务");
    ::SendMessageW(Control(ids::kTaskToggle), BM_CLICK, 0, 0);
    PumpPending();
    ASSERT_TRUE(Visible(panel_ids::kTaskPanel)) << "the task panel opened";
  }
  std::wstring Text(int id) const { return win::WindowText(Control(id)); }
  // The task panel's time picker's time, as "12:00:00".
  std::wstring PickedTime() const {
    SYSTEMTIME picked{};
    ::SendMessageW(Control(panel_ids::kTimePicker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&picked));
    wchar_t text[16]{};
    ::swprintf(text, 16, L"%02u:%02u:%02u", picked.wHour, picked.wMinute, picked.wSecond);
    return text;
  }
  bool Checked(int id) const { return ::SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  bool Enabled(int id) const { return ::IsWindowEnabled(Control(id)) != FALSE; }
  bool Visible(int id) const { return ::IsWindowVisible(Control(id)) != FALSE; }
  void Command(int id, int code = BN_CLICKED) {
    ::SendMessageW(MainHwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Control(id)));
  }
  // Entry `index` of a drop-down list is browsed to with the list closed and settled on as the focus moves on to
  // "执行"; a choice runs once the host has handled its posted message.
  void Pick(int listId, int index) {
    HWND list = Control(listId);
    ::SetFocus(list);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Command(listId, CBN_SELCHANGE);
    ::SetFocus(Control(panel_ids::kArm));
    PumpPending();
  }
  // A tray menu item chosen: the menu pops up at a right click on the icon, and the item is taken from it.
  void TrayCommand(tray::MenuCommand command);
  void SetText(int id, const wchar_t* text) { ::SetWindowTextW(Control(id), text); }
  // One second passes and timer `id` of the running task fires.
  void Second(UINT_PTR id) {
    clock_.Advance(1000);
    Tick(app_->Task().hwnd(), id);
  }
  static constexpr UINT_PTR kDelayTimer = scheduler::RunningTask::kDelayTimer;
  static constexpr UINT_PTR kClockTimeTimer = scheduler::RunningTask::kClockTimeTimer;

  FakeClock clock_;
  UtcZone zone_;
  FakePower power_;
  FakeLauncher launcher_;
  FakeDialogs dialogs_;
  RecordingClockSetter clockSetter_;
  RefusableRunRegistry runRegistry_;
  FakeConditionProbes conditionProbes_;
  system::ConditionProbes* probes_ = &conditionProbes_;  // the machine's own for a test that reads it for real
  uint32_t idleMinuteMs_ = 60'000;                       // shorter for a test's short real wait
  config::WinFileStore store_;
  std::filesystem::path folder_;
  std::filesystem::path configPath_;
  std::unique_ptr<config::ConfigFile> config_;
  std::unique_ptr<scheduler::HistoryFile> history_;  // the task history beside the configuration file
  app::ProgramIcons icons_ = app::LoadProgramIcons(::GetModuleHandleW(nullptr));
  win::UniqueBitmap background_;
  win::UniqueBitmap taskPicture_;
  bool anotherInstance_ = false;
  int ended_ = 0;
  bool realPrompt_ = false;  // the program's own prompt instead of the answers below
  std::deque<std::optional<std::wstring>> promptAnswers_;
  std::vector<std::wstring> promptCaptions_;
  std::vector<bool> promptWhileListDropped_;
  std::unique_ptr<app::AppServices> services_;
  std::unique_ptr<app::Application> app_;
};

// Inside the menu's own loop: the item is reached with the arrow keys (separators are skipped) and taken with
// Enter, as the keyboard does it.
inline void MainWindowTest::TrayCommand(tray::MenuCommand command) {
  ModalScript script;
  script.Post([command] { TakeFromOpenMenu(command); });
  ::SendMessageW(MainHwnd(), tray::kTrayCallbackMessage, 0, WM_RBUTTONUP);
  EXPECT_TRUE(script.Done());
  PumpPending();
}

}  // namespace tovrek::testing
