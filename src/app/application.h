#pragma once
// The program: owns the main window, the running task, the tray icon and one slot for each secondary window,
// and wires the subsystems together. The process starts by starting it and ends only through it.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/about_window_win.h"
#include "app/answering_dialogs.h"
#include "app/command_line.h"
#include "app/command_payload.h"
#include "config/config_file.h"
#include "app/main_window.h"
#include "lock/lock_window_win.h"
#include "scheduler/running_task.h"
#include "scheduler/task_panel.h"
#include "settings/start_with_windows.h"
#include "settings/settings_window_win.h"
#include "system/clock_setter.h"
#include "system/condition_probes.h"
#include "system/services.h"
#include "timesync/time_window_win.h"
#include "tray/tray_icon.h"

namespace tovrek::app {

struct AppServices {
  system::Clock& clock;
  system::Power& power;
  system::Launcher& launcher;
  system::Dialogs& dialogs;
  config::ConfigFile& config;
  system::SystemClockSetter& clockSetter;
  settings::RunRegistry& runRegistry;
  const scheduler::TimeZone& zone;  // the wall clock's time zone, for a task kept over a restart
  std::wstring exePath;             // the running executable's full path
  std::function<bool()> anotherInstanceRunning;
  std::function<void()> endProcess;  // ends the process at once
  // The modal input prompt: the text on "确定" (even empty), nothing on "关闭".
  std::function<std::optional<std::wstring>(HWND owner, const std::wstring& caption)> prompt;
  HICON icon = nullptr;                       // the program icon (not owned)
  HICON smallIcon = nullptr;                  // the program icon at the system's small-icon size (not owned)
  HBITMAP background = nullptr;               // the common background picture (not owned)
  scheduler::HistoryFile* history = nullptr;  // the task history beside the settings file; none: not written
  std::function<HBITMAP()> taskPanelPicture;  // the task panel's picture, decoded on first use (not owned)
  system::WakeTimer* wakeTimer = nullptr;     // wakes the machine for the running task (not owned; none: never)
  system::ConditionProbes* probes = nullptr;  // what a task waiting for a condition reads of the machine
  uint32_t idleMinuteMs = 60'000;             // a minute of "无人操作" (a test's short real wait takes less)
};

class Application {
 public:
  explicit Application(AppServices& services);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The start-up: the main window with its saved inputs, one instance only, the window shown unless it is to
  // start hidden (the setting, or `hidden`), then the tray icon and its tip. False when the process is to end (a
  // second instance).
  bool Start(bool hidden = false);

  // A command line (after the program's name), carried out as the window's own commands are: a task is armed
  // through the same definition and refusals as "执行", with the task panel's inputs set as if typed.
  Answer CarryOut(std::span<const std::string> arguments);
  Answer CarryOut(const Command& command);

  // "退出软件": asks only while a task runs, then ends at once.
  void QuitProgram();
  // The main window's close box: asks, then saves the time inputs and ends.
  void RequestClose();

  // What the rest of the program and the tests read.
  MainWindow& Main() { return main_; }
  scheduler::RunningTask& Task() { return task_; }
  tray::TrayIcon* Tray() { return tray_.get(); }
  // The secondary windows, each made on first use and shown again while it is open.
  lock::LockWindow& Lock();
  timesync::TimeWindow& Time();
  settings::SettingsWindow& Settings();
  AboutWindow& About();
  bool LockWindowMade() const { return lock_ != nullptr; }
  int16_t WarnBeforePowerAction() const { return warnBeforePowerAction_; }

 private:
  void OnCommand(ColumnCommand command);
  bool OnRequest(HWND replyWindow, const COPYDATASTRUCT& data);
  Answer Status() const;
  void OnTrayCommand(tray::MenuCommand command);
  void ToggleTask();
  void CancelTask(scheduler::CancelPlace place);
  // The task history could not be written: said once a run.
  void TellHistoryUnwritable();
  void CloseTaskPanel();
  void ArmTask();
  // Arms `task` (replacing one that runs); the task panel is no longer being filled in.
  void StartTask(const scheduler::TaskDefinition& task);
  // Every view of the task drawn from its state: the command column's button, the countdown line, the tip.
  void ShowTaskState();
  void PowerNow(system::TaskAction action);
  void ReportFailure(const std::wstring& text);
  void BeforePowerAction();
  int Message(const std::wstring& text, const std::wstring& title, unsigned style);

  AppServices& services_;
  std::unique_ptr<scheduler::TaskHistory> history_;  // before the running task, which writes into it
  AnsweringDialogs panelDialogs_;
  scheduler::TaskPanelServices panelServices_;
  scheduler::RunningTaskServices taskServices_;
  MainWindow main_;
  scheduler::RunningTask task_;
  std::unique_ptr<tray::TrayIcon> tray_;  // after the main window: it goes first
  lock::LockServices lockServices_;
  timesync::TimeWindowServices timeServices_;
  settings::SettingsServices settingsServices_;
  std::unique_ptr<lock::LockWindow> lock_;
  std::unique_ptr<timesync::TimeWindow> time_;
  std::unique_ptr<settings::SettingsWindow> settings_;
  std::unique_ptr<AboutWindow> about_;
  bool defining_ = false;  // "添加任务" opened the task panel and no task is armed from it yet
  // Requests handed over by other starts, waiting for their turn, and whether one is being carried out.
  struct PendingRequest {
    HWND replyWindow;
    std::vector<std::string> arguments;
  };
  std::deque<PendingRequest> requests_;
  bool answering_ = false;
  int16_t warnBeforePowerAction_ = 0;
};

}  // namespace tovrek::app
