#include "timesync/time_window_win.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "app/config/settings_keys.h"
#include "app/config/settings_win.h"
#include "system/date_text_win.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/text.h"

namespace tovrek::timesync {

using win::Place;

FrmTime::FrmTime(FrmTimeServices services) : services_(std::move(services)), session_(services_.timings) {
  backdrop_.picture = services_.background;
  backdrop_.strokes = {{win::Stroke::Kind::Rectangle, Place{120, 240, 5055, 735}},     // Shape1
                       {win::Stroke::Kind::Rectangle, Place{120, 1080, 5055, 1215}}};  // Shape2
}

FrmTime::~FrmTime() { Destroy(); }

void FrmTime::Show() {
  if (ShowAgainIfOpen()) return;
  Load();
}

void FrmTime::Load() {
  if (!CreateFixed(kClassName, kCaption, services_.icon, kWidthTwips, kHeightTwips)) return;
  CreateControls();
  session_ = SyncSession(services_.timings);
  client_ = std::make_unique<DaytimeClient>(static_cast<DaytimeClient::Listener&>(*this));

  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  ::SetWindowTextW(Item(kLabel4), win::Widen(kIntroText).c_str());
  ShowLocalTime();
  ::SetTimer(hwnd(), kTimer1, services_.localTimeIntervalMs, nullptr);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void FrmTime::CreateControls() {
  const HWND window = hwnd();
  const UINT dpi = win::DpiOf(window);
  standardFont_ = win::SharedFont({L"宋体", 9.0}, dpi);
  clockFont_ = win::SharedFont({L"宋体", 14.25}, dpi);
  const HFONT font = standardFont_;
  win::CreateLabel(window, L"本机时间:", {240, 480, 1455, 375}, kLabel1, clockFont_, {.colour = win::kRed});
  win::CreateLabel(window, L"", {1680, 480, 3015, 375}, kLabel2, clockFont_,
                   {.colour = win::kRed, .border = true});
  win::CreateLabel(window, L"功能说明:", {360, 1200, 4575, 375}, kLabel3, font, {});
  win::CreateLabel(window, L"", {360, 1560, 4455, 615}, kLabel4, font, {.wraps = true});
  win::CreateControl(window, {.text = L"网络校时",
                              .place = {840, 2520, 1695, 375},
                              .id = kCommand1,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font});
  win::CreateControl(window, {.text = L"关闭",
                              .place = {3240, 2520, 1695, 375},
                              .id = kCommand2,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font});
}

void FrmTime::ShowLocalTime() {
  win::SetWindowTextIfChanged(Item(kLabel2), system::GeneralDateTimeText(services_.clock.Now()));
}

void FrmTime::StartSynchronising() {
  const std::wstring setting = config::ReadSetting(services_.config, config::kTimeSyncServers);
  Run(session_.Start(ServersFromSetting(win::Narrow(setting)), services_.clock.MonotonicMs()));
}

void FrmTime::Run(Actions actions) {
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
      ::SetWindowTextW(Item(kLabel4), win::Widen(status->text).c_str());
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

void FrmTime::ArmSessionTimer() {
  if (!IsOpen()) return;
  const std::optional<uint64_t> wake = session_.NextWakeMs();
  if (!wake) {
    ::KillTimer(hwnd(), kTimer2);
    return;
  }
  const uint64_t now = services_.clock.MonotonicMs();
  const uint64_t delay = *wake > now ? *wake - now : 0;
  // A timer that comes a little early (the tick count moves in steps) finds nothing due and is set again.
  ::SetTimer(hwnd(), kTimer2, static_cast<UINT>(std::min<uint64_t>(delay + 1, USER_TIMER_MAXIMUM)), nullptr);
}

void FrmTime::OnResolved(ConnectionId id) { Run(session_.OnResolved(id, services_.clock.MonotonicMs())); }
void FrmTime::OnConnected(ConnectionId id) { Run(session_.OnConnected(id, services_.clock.MonotonicMs())); }
void FrmTime::OnData(ConnectionId id, std::string_view bytes) {
  Run(session_.OnData(id, bytes, services_.clock.MonotonicMs()));
}
void FrmTime::OnClosed(ConnectionId id) { Run(session_.OnClosed(id, services_.clock.MonotonicMs())); }
void FrmTime::OnError(ConnectionId id) { Run(session_.OnError(id, services_.clock.MonotonicMs())); }

LRESULT FrmTime::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, kCommand1, Item(kCommand1), handled)) return handled;
  switch (message) {
    case WM_TIMER:
      if (wParam == kTimer1) {
        ShowLocalTime();
        return 0;
      }
      if (wParam == kTimer2) {
        Run(session_.OnTick(services_.clock.MonotonicMs()));
        return 0;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCommand1) {
        StartSynchronising();
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCommand2) {
        Run(session_.OnCloseRequested());
        return 0;
      }
      break;
    case WM_CLOSE:
      Run(session_.OnCloseRequested());
      return 0;
    case WM_DESTROY:
      ::KillTimer(hwnd(), kTimer1);
      ::KillTimer(hwnd(), kTimer2);
      // Every connection ends with the window. The client itself stays until the next opening: the window
      // may be closing from inside one of its events.
      if (client_) client_->CloseAll();
      break;
    default:
      break;
  }
  return win::Window::OnMessage(message, wParam, lParam);
}

void FrmTime::OnDestroyed() {
  standardFont_ = nullptr;
  clockFont_ = nullptr;
  manners_.Reset();
  if (services_.onClosed) services_.onClosed();
}

}  // namespace tovrek::timesync
