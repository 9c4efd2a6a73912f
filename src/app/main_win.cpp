// Tovrek2010: the program starts by loading its main window and ends only through it.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/config/config_file.h"
#include "app/config/config_location_win.h"
#include "app/config/win_file_store.h"
#include "app/application.h"
#include "app/program_icons.h"
#include "resource_ids.h"
#include "scheduler/input_prompt_win.h"
#include "settings/run_registry_win.h"
#include "system/clock_setter_win.h"
#include "system/clock_win.h"
#include "system/dialogs_win.h"
#include "system/launcher_win.h"
#include "system/power_win.h"
#include "win/picture.h"
#include "win/startup_trace.h"
#include "win/unique_handle.h"

namespace {

std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace tovrek;
  win::BeginStartupTrace();
  win::MarkStartupStep("entered");
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  ::InitCommonControlsEx(&controls);
  win::MarkStartupStep("common_controls");

  // One instance per user session; the mutex lives as long as the process.
  win::UniqueHandleKernel instanceMutex(::CreateMutexW(nullptr, FALSE, L"Local\\Tovrek2010.SingleInstance"));
  const bool anotherInstance = ::GetLastError() == ERROR_ALREADY_EXISTS;

  config::WinFileStore store;
  const std::wstring exePath = ExecutablePath();
  config::ConfigFile configFile(config::ChooseConfigFile(exePath.substr(0, exePath.find_last_of(L'\\')), store), store);
  system::WinClock clock;
  system::WinPower power;
  system::WinLauncher launcher;
  system::WinDialogs dialogs;
  system::WinClockSetter clockSetter;
  settings::WinRunRegistry runRegistry;
  win::MarkStartupStep("settings_file");
  win::UniqueBitmap background = win::LoadBitmapResource(IDR_BACKGROUND);
  win::MarkStartupStep("background_picture");
  win::UniqueBitmap taskPanelPicture;  // decoded when the task panel first opens
  const app::ProgramIcons icons = app::LoadProgramIcons(instance);
  win::MarkStartupStep("icons");

  app::AppServices services{.clock = clock,
                            .power = power,
                            .launcher = launcher,
                            .dialogs = dialogs,
                            .config = configFile,
                            .clockSetter = clockSetter,
                            .runRegistry = runRegistry,
                            .exePath = exePath,
                            .anotherInstanceRunning = [anotherInstance] { return anotherInstance; },
                            .endProcess = [] { ::ExitProcess(0); },
                            .prompt = {},
                            .icon = icons.largeIcon,
                            .smallIcon = icons.smallIcon,
                            .background = background.get(),
                            .taskPanelPicture = [&taskPanelPicture] {
                              if (!taskPanelPicture) taskPanelPicture = win::LoadJpegResource(IDR_TASKPANEL);
                              return taskPanelPicture.get();
                            }};
  services.prompt = [&](HWND owner, const std::wstring& caption) {
    return scheduler::FrmShow::Ask(owner, caption, background.get(), icons.largeIcon);
  };

  app::Application application(services);
  if (!application.Start()) return 0;
  win::FinishStartupTrace();
  return win::RunMessageLoop();
}
