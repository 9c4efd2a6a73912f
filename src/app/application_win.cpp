#include "app/application.h"

#include "app/command_channel.h"
#include "config/conversions.h"
#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "app/product.h"
#include "app/tray_tip.h"
#include "lock/transparency.h"
#include "scheduler/kept_task.h"
#include "scheduler/task_texts.h"
#include "system/carry_out_win.h"
#include "system/task_actions.h"
#include "win/skin.h"
#include "win/startup_trace.h"
#include "win/text.h"

namespace tovrek::app {

using system::TaskAction;

namespace {

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

Application::Application(AppServices& services)
    : services_(services),
      panelDialogs_(services.dialogs),
      panelServices_{.clock = services.clock,
                     .dialogs = panelDialogs_,
                     .config = services.config,
                     .prompt = services.prompt,
                     .picture = services.taskPanelPicture},
      taskServices_{.clock = services.clock,
                    .power = services.power,
                    .launcher = services.launcher,
                    .background = services.background,
                    .icon = services.icon},
      main_(
          MainWindowArgs{.clock = services.clock,
                         .taskPanel = panelServices_,
                         .onCommand = [this](ColumnCommand command) { OnCommand(command); },
                         .onArm = [this] { ArmTask(); },
                         .onClose = [this] { RequestClose(); },
                         .onRequest = [this](HWND reply, const COPYDATASTRUCT& data) { return OnRequest(reply, data); },
                         .icon = services.icon,
                         .smallIcon = services.smallIcon,
                         .background = services.background}),
      task_(taskServices_, {.beforePowerAction = [this] { BeforePowerAction(); },
                            .changed = [this] { OnTaskChanged(); },
                            .failed = [this](const std::wstring& text) { ReportFailure(text); },
                            .missed = [this] { OnTaskMissed(); }}),
      lockServices_{.config = services.config,
                    .dialogs = services.dialogs,
                    .appFolder = FolderOf(services.exePath),
                    .hideMainWindow = [this] { ::ShowWindow(main_.hwnd(), SW_HIDE); },
                    .showMainWindow = [this] { main_.ShowAndActivate(); }},
      timeServices_{.config = services.config,
                    .clock = services.clock,
                    .clockSetter = services.clockSetter,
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
                        }} {}

Application::~Application() = default;

bool Application::Start(bool hidden) {
  // Two settings, read once for this run: each is on only when it holds 1; any other whole number means off,
  // and only a text that is no number at all takes the key's default.
  startHidden_ = config::ReadStartHidden(services_.config);
  warnBeforePowerAction_ = config::ReadWarnBeforePowerAction(services_.config);
  win::MarkStartupStep("settings_read");
  // A start hidden in the tray makes the window's controls only when it is first shown.
  const bool shown = startHidden_ != 1 && !hidden;
  if (!main_.Load(/*withControls=*/shown)) return false;
  if (services_.anotherInstanceRunning && services_.anotherInstanceRunning()) {
    services_.dialogs.ShowMessage(nullptr, L"Tovrek2010已启动！", L"重复启动", MB_OK);
    services_.endProcess();
    return false;
  }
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
  UpdateTrayTip();
  win::MarkStartupStep("tray_icon");
  ResumeKeptTask();
  return true;
}

int Application::Message(const std::wstring& text, const std::wstring& title, unsigned style) {
  return services_.dialogs.ShowMessage(main_.hwnd(), text, title, style);
}

void Application::QuitProgram() {
  if (task_.Running() && Message(L"您有任务在运行,是否确定退出程序？", L"提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  tray_.reset();
  services_.endProcess();
}

void Application::RequestClose() {
  if (Message(L"您是否要退出本软件  ", L"提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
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

Answer Application::CarryOut(std::span<const std::string> arguments) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (const auto* wrong = std::get_if<CommandLineError>(&parsed)) return {ExitCode::Refused, wrong->message};
  if (const auto* command = std::get_if<Command>(&parsed)) return CarryOut(*command);
  return {ExitCode::Done, ""};
}

Answer Application::CarryOut(const Command& command) {
  if (command.help) return {ExitCode::Done, std::string(UsageText())};
  if (command.status) return Status();
  if (!command.action) {
    if (!command.cancel) return {ExitCode::Done, ""};  // "/hide" alone
    if (!task_.Running()) return {ExitCode::NothingToDo, std::string(kIdleStatus)};
    CancelTask();
    return {ExitCode::Done, "已取消任务"};
  }

  scheduler::TaskInputs inputs{.action = *command.action, .argument = win::Widen(command.argument)};
  if (const auto* at = std::get_if<ClockTime>(&command.time)) {
    inputs.clockTime = true;
    inputs.tomorrow = at->tomorrow;
    inputs.daily = at->daily;
    inputs.hour = at->hour;
    inputs.minute = at->minute;
    inputs.second = at->second;
  } else if (const auto* in = std::get_if<Delay>(&command.time)) {
    inputs.clockTime = false;
    inputs.minutes = win::Widen(in->minutesText);
  }
  main_.EnsureControls();
  scheduler::TaskPanel& panel = main_.Tasks();
  panel.Enter(inputs);
  // The definition refuses as "执行" does; what it would have shown is the answer, and the running task (if any)
  // stays as it was.
  panelDialogs_.Start();
  const std::optional<scheduler::TaskDefinition> task = panel.Define();
  std::wstring refusal = panelDialogs_.Stop();
  if (!task) {
    while (!refusal.empty() && refusal.back() == L' ') refusal.pop_back();
    return {ExitCode::Refused, win::Narrow(refusal)};
  }
  // A new task replaces the running one.
  if (task_.Running()) CancelTask();
  main_.ShowTaskPanel(false);
  StartTask(*task);
  return {ExitCode::Done, Status().text};
}

Answer Application::Status() const {
  if (!task_.Running()) return {ExitCode::NothingToDo, std::string(kIdleStatus)};
  const scheduler::TaskDefinition& task = task_.Task();
  return {ExitCode::Done, StatusLine(system::InfoOf(task.action).caption, win::Narrow(task_.DueTime()),
                                     task_.SecondsLeft().value_or(task.count))};
}

bool Application::OnRequest(HWND replyWindow, const COPYDATASTRUCT& data) {
  const std::optional<std::vector<std::string>> arguments = ReadRequest(data);
  if (!arguments) return false;
  SendAnswer(replyWindow, main_.hwnd(), CarryOut(*arguments));
  return true;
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
  if (!main_.TaskBusy()) {
    main_.SetTaskBusy(true);
    main_.ShowTaskPanel(true);
  } else {
    CancelTask();
    main_.ShowTaskPanel(false);
  }
}

void Application::CancelTask() {
  task_.Cancel();  // tells OnTaskChanged, which returns the command column to idle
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
  const bool started = task_.Start(task, warnBeforePowerAction_ == 1);
  main_.SetTaskBusy(true);
  if (!started) return;
  keptDueUtc_ = services_.clock.UtcSeconds() + task.count;
  KeepTask(task, keptDueUtc_);
}

void Application::KeepTask(const scheduler::TaskDefinition& task, int64_t dueUtc) {
  const int64_t now = services_.clock.UtcSeconds();
  const scheduler::KeptTask kept{.action = task.action,
                                 .argument = win::Narrow(task.argument),
                                 .dueUtc = dueUtc,
                                 .clockTime = task.clockTime,
                                 .daily = task.daily,
                                 .timeOfDay = task.clockTime ? win::Narrow(task.targetTime) : std::string()};
  // Kept only when it reads back as it is: within the file's value size, and in its code page.
  const std::string argumentInFile = win::ToCodePage(task.argument, win::kChineseCodePage);
  if (!scheduler::CanKeep(kept, now) || win::FromCodePage(argumentInFile, win::kChineseCodePage) != task.argument) {
    ForgetKeptTask();
    return;
  }
  std::vector<config::SettingValue> values;
  for (const auto& [key, value] : scheduler::KeptTaskValues(kept, now))
    values.push_back({config::SettingKey{scheduler::kTaskSection, key, ""}, win::Widen(value)});
  config::WriteSettings(services_.config, values);
}

void Application::ForgetKeptTask() { services_.config.RemoveSection(scheduler::kTaskSection); }

void Application::ResumeKeptTask() {
  auto value = [this](std::string_view key) -> std::optional<std::string> {
    constexpr std::string_view kMissing = "\x01";  // no value in the file reads so
    const std::string raw = services_.config.ReadSetting(scheduler::kTaskSection, key, kMissing);
    if (raw == kMissing) return std::nullopt;
    return win::Narrow(win::FromCodePage(raw, win::kChineseCodePage));
  };
  const int64_t now = services_.clock.UtcSeconds();
  const std::optional<scheduler::KeptTask> kept = scheduler::ReadKeptTask(value, now);
  if (!kept) {
    ForgetKeptTask();  // none, or one that cannot be read: the rest of the file stays
    return;
  }
  const scheduler::StartDecision decision = scheduler::DecideAtStart(*kept, now, services_.zone);
  scheduler::TaskDefinition task{.action = kept->action,
                                 .argument = win::Widen(kept->argument),
                                 .count = decision.seconds,
                                 .clockTime = kept->clockTime,
                                 .targetTime = win::Widen(kept->timeOfDay),
                                 .daily = kept->daily};
  switch (decision.kind) {
    case scheduler::StartDecision::Kind::ArmAgain:
      StartTask(task);
      return;
    case scheduler::StartDecision::Kind::MissedNextDay:
      StartTask(task);
      TellMissed(decision.missedDueUtc, kept->action);
      return;
    case scheduler::StartDecision::Kind::MissedDropped:
      ForgetKeptTask();
      TellMissed(decision.missedDueUtc, kept->action);
      return;
  }
}

void Application::ArmNextDay(scheduler::TaskDefinition task, int64_t afterUtc) {
  const int64_t now = services_.clock.UtcSeconds();
  std::optional<int64_t> next = scheduler::NextDailyInstant(win::Narrow(task.targetTime), afterUtc, services_.zone);
  if (next && *next <= now) next = scheduler::NextDailyInstant(win::Narrow(task.targetTime), now, services_.zone);
  if (!next) {
    ForgetKeptTask();
    return;
  }
  task.count = *next - now;
  StartTask(task);
}

void Application::TellMissed(int64_t dueUtc, TaskAction action) {
  const std::string text = scheduler::MissedTaskText(services_.zone.ToLocal(dueUtc), system::InfoOf(action).caption);
  Message(win::Widen(text), L"提示", MB_OK | MB_ICONINFORMATION);
}

void Application::OnTaskMissed() {
  // A daily task whose instant passed while the machine slept: as at start, not carried out late, and its next
  // day armed.
  const scheduler::TaskDefinition task = task_.Task();
  const int64_t due = keptDueUtc_;
  OnTaskChanged();
  ArmNextDay(task, services_.clock.UtcSeconds());
  TellMissed(due, task.action);
}

void Application::OnTaskChanged() {
  if (!task_.Running() && !keptEnding_) {
    // The task ended: a daily one comes back the next day; any other is no longer kept.
    keptEnding_ = true;
    if (task_.CarriedOut() && task_.Task().daily) {
      ArmNextDay(task_.Task(), keptDueUtc_);
    } else {
      ForgetKeptTask();
    }
    keptEnding_ = false;
    if (task_.Running()) return;  // the next day is armed and has said so
  }
  if (task_.Running()) {
    const std::optional<int64_t> left = task_.SecondsLeft();
    main_.Clock().ShowTimeLeft(left ? win::Widen(scheduler::CountdownText(*left)) : std::wstring());
  } else {
    main_.SetTaskBusy(false);
    // A cancelled task's line is emptied; a carried-out one keeps its last text.
    main_.Clock().HideTimeLeft(!task_.CarriedOut());
  }
  UpdateTrayTip();
}

void Application::UpdateTrayTip() {
  if (!tray_) return;
  const std::string_view caption = system::InfoOf(task_.Task().action).caption;
  tray_->SetTip(win::Widen(TrayTipText(task_.Running(), caption, win::Narrow(task_.DueTime()), task_.SecondsLeft())));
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
  // The session may end with the request: the settings file has the task's next day, or no task, first.
  const scheduler::TaskDefinition& task = task_.Task();
  if (!task.daily) {
    ForgetKeptTask();
    return;
  }
  if (const auto next = scheduler::NextDailyInstant(win::Narrow(task.targetTime), keptDueUtc_, services_.zone))
    KeepTask(task, *next);
}

void Application::ReportFailure(const std::wstring& text) { Message(text, L"提示", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace tovrek::app
