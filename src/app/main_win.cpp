// Tovrek2010: the program starts by loading its main window and ends only through it.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "config/config_file.h"
#include "config/config_location_win.h"
#include "config/win_file_store.h"
#include "app/application.h"
#include "app/command_channel.h"
#include "app/command_history.h"
#include "app/command_line.h"
#include "app/command_start_win.h"
#include "app/single_instance_win.h"
#include "app/program_icons.h"
#include "resource_ids.h"
#include "scheduler/input_prompt_win.h"
#include "scheduler/system_time_zone_win.h"
#include "settings/run_registry_win.h"
#include "system/clock_setter_win.h"
#include "system/clock_win.h"
#include "system/condition_probes.h"
#include "system/dialogs_win.h"
#include "system/launcher_win.h"
#include "system/power_win.h"
#include "system/wake_timer_win.h"
#include "timesync/sync_command_win.h"
#include "win/picture.h"
#include "win/startup_trace.h"
#include "win/text.h"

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

// The arguments after the program's name, as UTF-8.
std::vector<std::string> CommandArguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.push_back(tovrek::win::Narrow(__wargv[i]));
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace tovrek;
  win::BeginStartupTrace();
  win::MarkStartupStep("entered");
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  ::InitCommonControlsEx(&controls);
  win::MarkStartupStep("common_controls");

  // A command line is read before anything else: a wrong one, or the usage asked for, ends the process here.
  const std::vector<std::string> arguments = CommandArguments();
  const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments);
  if (const auto* wrong = std::get_if<app::CommandLineError>(&parsed)) {
    app::TellCaller({app::ExitCode::Refused, wrong->message}, app::AsksForUtf8(arguments));
    return static_cast<int>(app::ExitCode::Refused);
  }
  const app::Command* command = std::get_if<app::Command>(&parsed);
  const std::wstring exePath = ExecutablePath();
  if (command && command->help) {
    app::TellCaller({app::ExitCode::Done, std::string(app::UsageText())}, app::AsksForUtf8(arguments),
                    /*alwaysShow=*/true);
    return static_cast<int>(app::ExitCode::Done);
  }
  if (command && command->syncTime) {
    // A correction of its own, whether or not the program runs: no window, no instance, just the outcome.
    config::WinFileStore store;
    const config::ConfigFile configFile(config::ChooseConfigFile(exePath.substr(0, exePath.find_last_of(L'\\')), store),
                                        store);
    system::WinClock clock;
    system::WinClockSetter clockSetter;
    const timesync::SyncCommandOutcome outcome = timesync::SynchroniseFromCommandLine(configFile, clock, clockSetter);
    app::TellCaller({static_cast<app::ExitCode>(outcome.exitCode), outcome.text}, command->utf8,
                    /*alwaysShow=*/false, /*boxAllowed=*/false);
    return outcome.exitCode;
  }
  if (command && command->history) {
    // Read by this start itself, whether or not the program runs: the file beside the settings file it would use.
    config::WinFileStore store;
    const config::FilePath configFile = config::ChooseConfigFile(exePath.substr(0, exePath.find_last_of(L'\\')), store);
    scheduler::HistoryFile history(config::HistoryFileBeside(configFile), store);
    const app::Answer answer =
        app::HistoryAnswer(history.Last(static_cast<std::size_t>(command->history)), win::Narrow(history.Path()));
    app::TellCaller(answer, command->utf8, /*alwaysShow=*/true);
    return static_cast<int>(answer.code);
  }
  if (command && command->ForTheProgram()) {
    // The program that runs (or one started for it) carries the command out; this process passes on its answer
    // and ends, making no window and taking no command itself.
    const app::Answer answer = app::GiveCommand(arguments, *command, exePath);
    app::TellCaller(answer, command->utf8);
    return static_cast<int>(answer.code);
  }

  // The program itself. Whether it is the first is decided before any window is made; the record lives as long
  // as the process.
  const app::SingleInstance program = app::SingleInstance::Claim();
  const bool anotherInstance = !program.Owned();
  if (anotherInstance && command) return static_cast<int>(app::ExitCode::Done);  // /hide or /utf8: it runs already

  config::WinFileStore store;
  config::ConfigFile configFile(config::ChooseConfigFile(exePath.substr(0, exePath.find_last_of(L'\\')), store), store);
  scheduler::HistoryFile history(config::HistoryFileBeside(configFile.Path()), store);
  system::WinClock clock;
  system::WinPower power;
  system::WinWakeTimer wakeTimer;
  system::WinLauncher launcher;
  system::WinDialogs dialogs;
  system::WinClockSetter clockSetter;
  settings::WinRunRegistry runRegistry;
  system::WinConditionProbes probes;
  scheduler::SystemTimeZone zone;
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
                            .zone = zone,
                            .exePath = exePath,
                            .anotherInstanceRunning = [anotherInstance] { return anotherInstance; },
                            .endProcess = [] { ::ExitProcess(0); },
                            .prompt = {},
                            .icon = icons.largeIcon,
                            .smallIcon = icons.smallIcon,
                            .background = background.get(),
                            .history = &history,
                            .taskPanelPicture =
                                [&taskPanelPicture] {
                                  if (!taskPanelPicture) taskPanelPicture = win::LoadJpegResource(IDR_TASKPANEL);
                                  return taskPanelPicture.get();
                                },
                            .wakeTimer = &wakeTimer,
                            .probes = &probes};
  services.prompt = [&](HWND owner, const std::wstring& caption) {
    return scheduler::InputPrompt::Ask(owner, caption, background.get(), icons.largeIcon);
  };

  app::Application application(services);
  if (!application.Start(/*hidden=*/command && command->hide)) return 0;
  win::FinishStartupTrace();
  return win::RunMessageLoop();
}
