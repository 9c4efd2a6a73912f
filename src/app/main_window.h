#pragma once
// The program's main window. It lays out the command column, the website line and the two panels it
// hosts (the clock panel, and the task panel in front of it while a task is being defined), ticks the clock
// once a second, and turns the user's commands into calls on its owner. It keeps no task state.
#include <windows.h>

#include <functional>
#include <random>

#include "app/clock_panel.h"
#include "scheduler/task_panel.h"
#include "system/services.h"
#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/window.h"

namespace tovrek::app {

// The class of the main window, by which a second start finds the running program.
inline constexpr wchar_t kMainWindowClass[] = L"Tovrek2010.FrmMain";

// The command column, by each button's place from the top.
enum class ColumnCommand { Hide = 0, ToggleTask = 1, TimeSync = 2, Settings = 3, About = 4, Quit = 5, Lock = 6 };

struct MainWindowArgs {
  system::Clock& clock;
  scheduler::TaskPanelServices& taskPanel;
  std::function<void(ColumnCommand)> onCommand;
  std::function<void()> onArm;                // "执行"
  std::function<void()> onClose;              // the close box
  std::function<void()> onEscapeInTaskPanel;  // Escape with the focus in the open task panel
  // A second start's request (WM_COPYDATA): the reply window it names, and the data; true when taken.
  std::function<bool(HWND replyWindow, const COPYDATASTRUCT& data)> onRequest;
  // The controls were made (at the first showing, for a start hidden in the tray): they show the task's state.
  std::function<void()> onControlsMade;
  HICON icon = nullptr;          // not owned
  HICON smallIcon = nullptr;     // not owned
  HBITMAP background = nullptr;  // not owned
};

class MainWindow : public win::Window {
 public:
  explicit MainWindow(MainWindowArgs args);
  ~MainWindow() override;

  // Creates the window (not shown) with its skin, and restores the task panel's inputs. The controls are made
  // now when `withControls`, else when the window is first shown (a start hidden in the tray needs none).
  bool Load(bool withControls = true);
  // Shows the window, restoring it when minimised, and brings it to the front.
  void ShowAndActivate();

  // "添加任务" while idle, "取消任务" while a task is defined or runs (nothing before the controls are made).
  void SetTaskBusy(bool busy);
  // Shows or hides the task panel; showing it puts the focus on its first control ("定时时间"), hiding it moves
  // the focus to the task button.
  void ShowTaskPanel(bool visible);

  // Makes the controls now, if the window has not been shown yet (a command needs the task panel's inputs).
  void EnsureControls();

  ClockPanel& Clock() { return clockPanel_; }
  scheduler::TaskPanel& Tasks() { return taskPanel_; }
  // A control of the window or of either panel.
  HWND Control(int id) const;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void CreateCommandColumn(HFONT font);
  void ShowHintFor(HWND control);
  void ClockTick();
  static void CALLBACK ClockTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

  MainWindowArgs args_;
  win::Backdrop backdrop_;
  win::FocusKeeper focus_;
  ClockPanel clockPanel_;
  scheduler::TaskPanel taskPanel_;
  std::mt19937 random_;
  HWND websiteLine_ = nullptr;  // recoloured every second
  bool controlsCreated_ = false;
};

}  // namespace tovrek::app
