#pragma once
// FrmMain: the program's start-up window with the command column, the clock panel, the task panel
// and the hidden menu that the tray pops up. The process starts by loading it and ends only through it.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/config/config_file.h"
#include "app/config/settings_keys.h"
#include "scheduler/countdown.h"
#include "system/services.h"
#include "win/controls.h"
#include "win/unique_handle.h"
#include "win/window.h"

namespace tovrek::scheduler {
class FrmShut;
class FrmTx;
}  // namespace tovrek::scheduler

namespace tovrek::app {

struct AppServices {
  system::Clock& clock;
  system::Power& power;
  system::Launcher& launcher;
  system::Dialogs& dialogs;
  config::ConfigFile& config;
  std::function<bool()> anotherInstanceRunning;
  std::function<void()> endProcess;  // ends the process at once
  // The modal input prompt: the text on "确定" (even empty), nothing on "关闭".
  std::function<std::optional<std::wstring>(HWND owner, const std::wstring& caption)> prompt;
  HICON icon = nullptr;              // the program icon (not owned)
  HBITMAP background = nullptr;      // the common background picture (not owned)
  HBITMAP taskPanelPicture = nullptr;
};

class FrmMain : public win::Window {
 public:
  explicit FrmMain(AppServices& services);
  ~FrmMain() override;

  // Creates the window and runs its load steps. False when the process is to end (a second instance).
  bool Load();
  void QuitProgram();
  // A request to close the main window (its close box): asks, then saves and ends.
  void RequestClose();

  // What other parts of the program read.
  bool TaskRunning() const;
  int16_t StartHidden() const { return startHidden_; }
  int16_t WarnBeforePowerAction() const { return warnBeforePowerAction_; }
  const std::wstring& ActionName() const { return actionName_; }
  const std::wstring& TaskArgument() const { return taskArgument_; }
  HMENU Menu() const { return menu_.get(); }
  HWND Control(int id) const;
  scheduler::FrmShut* WarningWindow() const { return warning_.get(); }
  scheduler::FrmTx* ReminderWindow() const { return reminder_.get(); }

  // The task panel's operations.
  void ToggleTaskPanel();
  void CancelTask();
  void ArmTask();
  void ChooseAction();

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();
  void CreateCommandColumn();
  void CreateClockPanel();
  void CreateTaskPanel();
  void CreateMenu();
  void RestoreTaskInputs();
  void SaveTaskInputs();
  void OnCommand(int id, int code, HWND control);
  void OnTimer(UINT_PTR id);
  void ShowHint(int index);

  void ClockTick();
  void CountdownTick();
  void DispatchTask();
  bool TaskArgumentReady();
  void ShowWarning();
  void ShowReminder();
  void RunPowerAction();
  void PowerRequest(unsigned flags);
  void ModeSwitch(bool clockTime);
  void SetOptionValue(int id, bool value);
  bool OptionSelected(int id) const;
  int TaskAction() const;
  std::wstring Setting(const config::SettingKey& key) const;
  int Message(const std::wstring& text, const std::wstring& title, unsigned style);
  scheduler::TickTime Now() const;

  AppServices& services_;
  win::UniqueMenu menu_;
  std::vector<win::UniqueFont> fonts_;
  win::Backdrop backdrop_;
  HWND taskPanel_ = nullptr;
  HWND clockPanel_ = nullptr;
  std::mt19937 random_;

  int16_t startHidden_ = 0;
  int16_t warnBeforePowerAction_ = 0;
  std::wstring actionName_;
  std::wstring taskArgument_;
  std::wstring targetTimeText_;
  std::wstring nowTimeText_;
  scheduler::Countdown countdown_;
  UINT_PTR runningTimer_ = 0;  // kTimer1 or kTimer2 while a task runs
  std::unique_ptr<scheduler::FrmShut> warning_;
  std::unique_ptr<scheduler::FrmTx> reminder_;
};

}  // namespace tovrek::app
