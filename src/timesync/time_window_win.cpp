#include "timesync/time_window_win.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "system/date_text_win.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/text.h"

namespace tovrek::timesync {

using win::Place;

TimeWindow::TimeWindow(TimeWindowServices services) : services_(std::move(services)), session_(services_.timings) {
  backdrop_.picture = services_.background;
  backdrop_.strokes = {{win::Stroke::Kind::Rectangle, Place{120, 240, 5055, 735}},
                       {win::Stroke::Kind::Rectangle, Place{120, 1080, 5055, 1215}}};  // Shape2
}

TimeWindow::~TimeWindow() { Destroy(); }

void TimeWindow::Show() {
  if (ShowAgainIfOpen()) return;
  Load();
}

void TimeWindow::Load() {
  if (!CreateFixed(kClassName, kCaption, services_.icon, kWidthTwips, kHeightTwips)) return;
  CreateControls();
  session_ = SyncSession(services_.timings);
  client_ = std::make_unique<DaytimeClient>(static_cast<DaytimeClient::Listener&>(*this));

  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  ::SetWindowTextW(Item(kStatusLabel), win::Widen(kIntroText).c_str());
  ShowLocalTime();
  ::SetTimer(hwnd(), kLocalTimeTimer, services_.localTimeIntervalMs, nullptr);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void TimeWindow::CreateControls() {
  const HWND window = hwnd();
  const UINT dpi = win::DpiOf(window);
  standardFont_ = win::SharedFont({L"宋体", 9.0}, dpi);
  clockFont_ = win::SharedFont({L"宋体", 14.25}, dpi);
  const HFONT font = standardFont_;
  win::CreateLabel(window, L"本机时间:", {240, 480, 1455, 375}, kLocalTimeCaption, clockFont_, {.colour = win::kRed});
  win::CreateLabel(window, L"", {1680, 480, 3015, 375}, kLocalTimeLabel, clockFont_,
                   {.colour = win::kRed, .border = true});
  win::CreateLabel(window, L"功能说明:", {360, 1200, 4575, 375}, kStatusCaption, font, {});
  win::CreateLabel(window, L"", {360, 1560, 4455, 615}, kStatusLabel, font, {.wraps = true});
  win::CreateControl(window, {.text = L"网络校时",
                              .place = {840, 2520, 1695, 375},
                              .id = kSyncButton,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font});
  win::CreateControl(window, {.text = L"关闭",
                              .place = {3240, 2520, 1695, 375},
                              .id = kCloseButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font});
}

void TimeWindow::ShowLocalTime() {
  win::SetWindowTextIfChanged(Item(kLocalTimeLabel), system::GeneralDateTimeText(services_.clock.Now()));
}

void TimeWindow::StartSynchronising() {
  const std::wstring setting = config::ReadSetting(services_.config, config::kTimeSyncServers);
  Run(session_.Start(ServersFromSetting(win::Narrow(setting)), services_.clock.MonotonicMs()));
}

void TimeWindow::Run(Actions actions) {
  bool closeWindow = false;
  // Setting the clock adds the session's answer to the list, so it grows while it runs.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    Action action = std::move(actions[i]);
    if (auto* resolve = std::get_if<ResolveAction>(&action)) {
      if (client_) client_->Resolve(resolve->id, resolve->host, resolve->port);
    } else if (auto* connect = std::get_if<ConnectAction>(&action)) {
      if (client_) client_->Connect(connect->id);
    } else if (auto* close = std::get_if<CloseAction>(&action)) {
      if (client_) client_->Close(close->id);
    } else if (auto* set = std::get_if<SetClockAction>(&action)) {
      const system::ClockSetResult result =
          services_.clockSetter.SetUtc(TimeToSet(*set, services_.clock.MonotonicMs()));
      for (Action& more : session_.OnClockSet(result, services_.clock.MonotonicMs()))
        actions.push_back(std::move(more));
    } else if (auto* status = std::get_if<ShowStatusAction>(&action)) {
      ::SetWindowTextW(Item(kStatusLabel), win::Widen(status->text).c_str());
    } else if (std::holds_alternative<ShowLocalTimeAction>(action)) {
      ShowLocalTime();
    } else if (std::holds_alternative<CloseWindowAction>(action)) {
      closeWindow = true;
    }
  }
  if (closeWindow) {
    Destroy();
    return;
  }
  ArmSessionTimer();
}

void TimeWindow::ArmSessionTimer() {
  if (!IsOpen()) return;
  const std::optional<uint64_t> wake = session_.NextWakeMs();
  if (!wake) {
    ::KillTimer(hwnd(), kSessionTimer);
    return;
  }
  const uint64_t now = services_.clock.MonotonicMs();
  const uint64_t delay = *wake > now ? *wake - now : 0;
  // A timer that comes a little early (the tick count moves in steps) finds nothing due and is set again.
  ::SetTimer(hwnd(), kSessionTimer, static_cast<UINT>(std::min<uint64_t>(delay + 1, USER_TIMER_MAXIMUM)), nullptr);
}

void TimeWindow::OnResolved(ConnectionId id) { Run(session_.OnResolved(id, services_.clock.MonotonicMs())); }
void TimeWindow::OnConnected(ConnectionId id) { Run(session_.OnConnected(id, services_.clock.MonotonicMs())); }
void TimeWindow::OnData(ConnectionId id, std::string_view bytes) {
  Run(session_.OnData(id, bytes, services_.clock.MonotonicMs()));
}
void TimeWindow::OnClosed(ConnectionId id) { Run(session_.OnClosed(id, services_.clock.MonotonicMs())); }
void TimeWindow::OnError(ConnectionId id) { Run(session_.OnError(id, services_.clock.MonotonicMs())); }

LRESULT TimeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, kSyncButton, Item(kSyncButton), handled)) return handled;
  return win::Window::OnMessage(message, wParam, lParam);
}

bool TimeWindow::OnTimer(UINT_PTR id) {
  if (id == kLocalTimeTimer) {
    ShowLocalTime();
  } else if (id == kSessionTimer) {
    Run(session_.OnTick(services_.clock.MonotonicMs()));
  } else {
    return false;
  }
  return true;
}

bool TimeWindow::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED) return false;
  if (id == kSyncButton) {
    StartSynchronising();
  } else if (id == kCloseButton) {
    Run(session_.OnCloseRequested());
  } else {
    return false;
  }
  return true;
}

void TimeWindow::OnClose() { Run(session_.OnCloseRequested()); }

void TimeWindow::OnDestroy() {
  ::KillTimer(hwnd(), kLocalTimeTimer);
  ::KillTimer(hwnd(), kSessionTimer);
  // Every connection ends with the window. The client itself stays until the next opening: the window
  // may be closing from inside one of its events.
  if (client_) client_->CloseAll();
}

void TimeWindow::OnDestroyed() {
  standardFont_ = nullptr;
  clockFont_ = nullptr;
  manners_.Reset();
  if (services_.onClosed) services_.onClosed();
}

}  // namespace tovrek::timesync
