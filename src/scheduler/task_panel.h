#pragma once
// The task panel of the main window: the mode, the day and time or the minutes, the action with
// its program path, address or reminder text (its ActionChooser's), and "执行". It turns its inputs into a task
// definition; the running task is someone else's.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/config_file.h"
#include "scheduler/action_chooser_win.h"
#include "scheduler/condition_choice_win.h"
#include "scheduler/days_choice_win.h"
#include "scheduler/task_definition.h"
#include "system/condition_probes.h"
#include "system/local_time.h"
#include "system/services.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {

struct TaskPanelServices {
  system::Clock& clock;
  system::Dialogs& dialogs;
  config::ConfigFile& config;
  ActionChooser::Prompt prompt;
  std::function<HBITMAP()> picture;        // the panel's own picture, asked for when the panel is made (not owned)
  std::function<bool()> hibernateAllowed;  // whether the system has hibernation switched on
  // "条件触发": the running programs, and whether a condition can be read.
  system::ConditionProbes* probes = nullptr;
};

// The inputs of a task given all at once (from the command line), entered as if the user had made them.
struct TaskInputs {
  system::TaskAction action = system::TaskAction::ShutDown;
  std::wstring argument;  // program path, address or reminder text
  bool clockTime = true;  // "定时时间" rather than "延时时间"
  bool tomorrow = false;  // "明天" rather than "今天"
  int hour = 0, minute = 0, second = 0;
  std::wstring minutes;       // the minutes box, as typed
  bool daily = false;         // it repeats ("重复")
  Weekdays days = kEveryDay;  // on these days
  // "条件触发" with this condition, rather than a time.
  std::optional<Condition> condition;
};

class TaskPanel {
 public:
  // `onArm` runs when the user presses "执行" (or Enter while the panel shows).
  TaskPanel(TaskPanelServices& services, std::function<void()> onArm);

  // Sets the panel's host, whose window procedure forwards the panel's notifications, and its font. The
  // controls are made when the panel is first shown (or asked for): most runs never open it.
  void Attach(HWND host, HFONT plain);
  // Makes the panel and its controls, hidden, with the inputs as they stand, unless they exist already.
  void EnsureCreated();
  bool Created() const { return panel_ != nullptr; }
  // The saved inputs, "今天" and the first action (chosen as the user's choice would).
  void Restore();
  // Writes the time inputs and the mode, in one write: from the controls once they exist, else as restored.
  void Save();

  // For the host's window procedure: the panel's notifications, colours and its deferred message.
  bool OnCommand(int id, int code, HWND control);
  std::optional<LRESULT> OnColour(UINT message, HDC dc, HWND control);
  bool OnDeferredMessage(UINT message) { return chooser_.OnDeferredMessage(message); }

  // The current date and time line.
  void ShowNow(const system::LocalTime& now);
  // Shows or hides the panel; hiding moves the keyboard focus from the panel to `focusAfterHiding`.
  void SetVisible(bool visible, HWND focusAfterHiding);
  bool Visible() const;

  // Sets every input at once: the mode with its switch, the day, the time, the minutes, the action with its
  // argument chosen (no chooser or prompt opens). The panel is made if need be and stays as shown or hidden.
  void Enter(const TaskInputs& inputs);

  // The task the inputs define, or nothing after telling the user what is wrong.
  std::optional<TaskDefinition> Define();

  // The action list's entry (the first action before the panel is made); nothing when none is selected.
  std::optional<system::TaskAction> SelectedAction() const { return chooser_.SelectedAction(); }
  const std::wstring& TaskArgument() const { return chooser_.Argument(); }
  HWND Handle() const { return panel_; }
  HWND Item(int id) const { return ::GetDlgItem(panel_, id); }

 private:
  SYSTEMTIME PickedTime() const;
  void ModeSwitch(bool clockTime);
  void EnableDays();
  void SetOptionValue(int id, bool value);
  bool OptionSelected(int id) const;
  void CreateControls();
  void ShowInputs();
  HWND Host() const { return host_; }

  TaskPanelServices& services_;
  std::function<void()> onArm_;
  HWND host_ = nullptr;
  HFONT plain_ = nullptr;
  HWND panel_ = nullptr;
  // The time inputs and the mode as restored, shown by the controls once they exist.
  struct Inputs {
    int hour = 12, minute = 0, second = 0;
    std::wstring minutes;
    bool clockTimeMode = true, delayMode = false;
    bool daily = false;
    Weekdays days = kEveryDay;
  } inputs_;
  DaysChoice days_;
  ActionChooser chooser_;
  ConditionChoice conditions_;
  // "条件触发": the condition entered, or nothing after telling the user what is wrong with it (or that it cannot
  // be waited for on this machine).
  std::optional<Condition> DefineCondition();
};

}  // namespace tovrek::scheduler
