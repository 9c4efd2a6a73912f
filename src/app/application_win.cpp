#include "app/application.h"

#include "app/command_channel.h"
#include "config/conversions.h"
#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "app/product.h"
#include "app/tray_tip.h"
#include "lock/transparency.h"
#include "scheduler/task_texts.h"
#include "system/carry_out_win.h"
#include "system/task_actions.h"
#include "win/paths.h"
#include "win/skin.h"
#include "win/startup_trace.h"
#include "win/text.h"

namespace tovrek::app {

using system::TaskAction;

Application::Application(AppServices& services)
    : services_(services),
      history_(services.history ? std::make_unique<scheduler::TaskHistory>(*services.history, services.zone,
                                                                           [this] { TellHistoryUnwritable(); })
                                : nullptr),
      panelDialogs_(services.dialogs),
      panelServices_{.clock = services.clock,
                     .dialogs = panelDialogs_,
                     .config = services.config,
                     .prompt = services.prompt,
                     .picture = services.taskPanelPicture,
                     .hibernateAllowed = [&power = services.power] { return power.HibernateAllowed(); },
                     .probes = services.probes},
      taskServices_{.clock = services.clock,
                    .power = services.power,
                    .launcher = services.launcher,
                    .config = services.config,
                    .zone = services.zone,
                    .background = services.background,
                    .icon = services.icon,
                    .history = history_.get(),
                    .wakeTimer = services.wakeTimer,
                    .probes = services.probes,
                    .idleMinuteMs = services.idleMinuteMs},
      main_(
          MainWindowArgs{.clock = services.clock,
                         .taskPanel = panelServices_,
                         .onCommand = [this](ColumnCommand command) { OnCommand(command); },
                         .onArm = [this] { ArmTask(); },
                         .onClose = [this] { RequestClose(); },
                         .onEscapeInTaskPanel = [this] { CloseTaskPanel(); },
                         .onRequest = [this](HWND reply, const COPYDATASTRUCT& data) { return OnRequest(reply, data); },
                         .onControlsMade = [this] { ShowTaskState(); },
                         .icon = services.icon,
                         .smallIcon = services.smallIcon,
                         .background = services.background}),
      task_(taskServices_,
            {.beforePowerAction = [this] { BeforePowerAction(); },
             .changed = [this] { ShowTaskState(); },
             .failed = [this](const std::wstring& text) { ReportFailure(text); },
             .missed = [this](const std::wstring& text) { Message(text, L"提示", MB_OK | MB_ICONINFORMATION); },
             .resumed =
                 [this](const std::wstring& text) {
                   if (tray_) tray_->ShowBalloon(text);
                 }}),
      lockServices_{.config = services.config,
                    .dialogs = services.dialogs,
                    .appFolder = win::FolderOf(services.exePath),
                    .hideMainWindow = [this] { ::ShowWindow(main_.hwnd(), SW_HIDE); },
                    .showMainWindow = [this] { main_.ShowAndActivate(); }},
      timeServices_{.config = services.config,
                    .clock = services.clock,
                    .clockSetter = services.clockSetter,
                    .dialogs = services.dialogs,
                    .background = services.background,
                    .icon = services.icon},
      settingsServices_{.config = services.config,
                        .dialogs = services.dialogs,
                        .registry = services.runRegistry,
                        .exePath = services.exePath,
                        .background = services.background,
                        .icon = services.icon,
                        .previewTransparency = [this](int choice) {
                          Lock().ApplyTransparency(lock::TransparencyAmountFor(choice));
                        }} {
  // The settings window has written its values: the running task's wake timer follows "唤醒计算机执行任务".
  settingsServices_.written = [this] { task_.FollowWakeSetting(); };
}

Application::~Application() = default;

bool Application::Start(bool hidden) {
  // Two settings, read once for this run: each is on only when it holds 1; any other whole number means off,
  // and only a text that is no number at all takes the key's default.
  const int16_t startHidden = config::ReadStartHidden(services_.config);
  warnBeforePowerAction_ = config::ReadWarnBeforePowerAction(services_.config);
  win::MarkStartupStep("settings_read");
  // A second start says so before it makes any window: it never has a main window that could take a command.
  if (services_.anotherInstanceRunning && services_.anotherInstanceRunning()) {
    services_.dialogs.ShowMessage(nullptr, L"Tovrek2010已启动！", L"重复启动", MB_OK);
    services_.endProcess();
    return false;
  }
  // A start hidden in the tray makes the window's controls only when it is first shown.
  const bool shown = startHidden != 1 && !hidden;
  if (!main_.Load(/*withControls=*/shown)) return false;
  // The window first, then the icon: the icon is no part of the first screen.
  if (shown) {
    ::ShowWindow(main_.hwnd(), SW_SHOW);
    win::MarkStartupStep("shown");
    ::UpdateWindow(main_.hwnd());
    win::MarkStartupStep("first_paint");
  }
  HICON trayIcon = services_.smallIcon ? services_.smallIcon : services_.icon;
  tray_ = std::make_unique<tray::TrayIcon>(main_.hwnd(), trayIcon,
                                           [this](tray::MenuCommand command) { OnTrayCommand(command); });
  ShowTaskState();
  win::MarkStartupStep("tray_icon");
  task_.Resume(warnBeforePowerAction_ == 1);
  return true;
}

int Application::Message(const std::wstring& text, const std::wstring& title, unsigned style) {
  return services_.dialogs.ShowMessage(main_.hwnd(), text, title, style);
}

void Application::QuitProgram() {
  if (task_.Running() && Message(L"您有任务在运行,是否确定退出程序？", L"提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  task_.EndWithProgram();
  tray_.reset();
  services_.endProcess();
}

void Application::RequestClose() {
  if (Message(L"您是否要退出本软件  ", L"提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  task_.EndWithProgram();
  tray_.reset();
  if (win::SkinAttached(main_.hwnd())) win::ResetSkin(main_.hwnd());
  main_.Tasks().Save();
  services_.endProcess();
}

void Application::OnCommand(ColumnCommand command) {
  switch (command) {
    case ColumnCommand::Hide:
      ::ShowWindow(main_.hwnd(), SW_HIDE);
      return;
    case ColumnCommand::ToggleTask:
      ToggleTask();
      return;
    case ColumnCommand::Quit:
      QuitProgram();
      return;
    case ColumnCommand::TimeSync:
      Time().Show();
      return;
    case ColumnCommand::Settings:
      Settings().Show();
      return;
    case ColumnCommand::About:
      About().Show();
      return;
    case ColumnCommand::Lock:
      Lock().Open();
      return;
  }
}

void Application::OnTrayCommand(tray::MenuCommand command) {
  using tray::MenuCommand;
  switch (command) {
    case MenuCommand::Show:
      main_.ShowAndActivate();
      return;
    case MenuCommand::Hide:
      ::ShowWindow(main_.hwnd(), SW_HIDE);
      return;
    case MenuCommand::ShutDown:
      PowerNow(TaskAction::ShutDown);
      return;
    case MenuCommand::Restart:
      PowerNow(TaskAction::Restart);
      return;
    case MenuCommand::LogOff:
      PowerNow(TaskAction::LogOff);
      return;
    case MenuCommand::Settings:
      Settings().Show();
      return;
    case MenuCommand::Website:
      services_.launcher.OpenAddress(win::Widen(kProductWebsite));
      return;
    case MenuCommand::Quit:
      QuitProgram();
      return;
  }
}

void Application::ToggleTask() {
  if (!task_.Running() && !defining_) {
    defining_ = true;
    ShowTaskState();
    main_.ShowTaskPanel(true);
  } else {
    CancelTask(scheduler::CancelPlace::TaskPanel);
    main_.ShowTaskPanel(false);
  }
}

// Escape in the panel being filled in closes it as "取消任务" does; a task that runs is not touched.
void Application::CloseTaskPanel() {
  if (!defining_ || task_.Running()) return;
  defining_ = false;
  ShowTaskState();
  main_.ShowTaskPanel(false);
}

void Application::CancelTask(scheduler::CancelPlace place) {
  defining_ = false;
  task_.Cancel(place);  // tells ShowTaskState, which returns the command column to idle
}

void Application::TellHistoryUnwritable() {
  const std::wstring text = L"无法写入任务记录：" + services_.history->Path() + L"，任务照常执行。";
  if (tray_) {
    tray_->ShowBalloon(text);
  } else {
    Message(text, L"提示", MB_OK | MB_ICONEXCLAMATION);
  }
}

void Application::ArmTask() {
  // A task that runs is never armed again (Enter on a button the user can no longer see, say).
  if (task_.Running()) return;
  const std::optional<scheduler::TaskDefinition> task = main_.Tasks().Define();
  if (!task) return;
  // Armed before the panel is hidden: the count starts as near the press as it can.
  StartTask(*task);
  main_.ShowTaskPanel(false);
}

void Application::StartTask(const scheduler::TaskDefinition& task) {
  defining_ = false;
  task_.Arm(task, warnBeforePowerAction_ == 1);
}

void Application::ShowTaskState() {
  main_.SetTaskBusy(task_.Running() || defining_);
  const scheduler::TaskDefinition& task = task_.Task();
  if (task_.Awaiting()) {
    main_.Clock().ShowTimeLeft(win::Widen(task_.When()));  // what it waits for: "等待：无人操作 12/30 分钟"
  } else if (task_.Running()) {
    const int64_t left = task_.SecondsLeft().value_or(0);
    main_.Clock().ShowTimeLeft(
        win::Widen(task.daily ? scheduler::RepeatCountdownText(task_.When(), left) : scheduler::CountdownText(left)));
  } else {
    // A cancelled task's line is emptied; a carried-out one keeps its last text.
    main_.Clock().HideTimeLeft(!task_.CarriedOut());
  }
  if (!tray_) return;
  const std::string due = task.daily ? scheduler::NextInstantLine(task_.When()) : task_.When();
  tray_->SetTip(
      win::Widen(TrayTipText(task_.Running(), system::InfoOf(task.action).caption, due, task_.SecondsLeft())));
}

void Application::PowerNow(TaskAction action) {
  if (!system::CarryOutAction(services_.power, services_.launcher, action, L""))
    ReportFailure(win::Widen(system::FailureText(action, "")));
}

lock::LockWindow& Application::Lock() {
  if (!lock_) lock_ = std::make_unique<lock::LockWindow>(lockServices_);
  return *lock_;
}

timesync::TimeWindow& Application::Time() {
  if (!time_) time_ = std::make_unique<timesync::TimeWindow>(timeServices_);
  return *time_;
}

settings::SettingsWindow& Application::Settings() {
  if (!settings_) settings_ = std::make_unique<settings::SettingsWindow>(settingsServices_);
  return *settings_;
}

AboutWindow& Application::About() {
  if (!about_) about_ = std::make_unique<AboutWindow>(services_.launcher, services_.background, services_.icon);
  return *about_;
}

// A power action closes the lock window first (its filter released, its file let go); the main window stays
// as it is.
void Application::BeforePowerAction() {
  if (lock_ && lock_->IsLoaded()) lock_->Unload();
}

void Application::ReportFailure(const std::wstring& text) { Message(text, L"提示", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace tovrek::app
