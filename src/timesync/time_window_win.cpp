#include "timesync/time_window_win.h"

#include <commctrl.h>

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

TimeWindow::TimeWindow(TimeWindowServices services) : services_(std::move(services)), idle_(services_.timings) {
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
  driver_ = std::make_unique<SyncDriver>(static_cast<SyncDriver::Host&>(*this), services_.clock, services_.clockSetter,
                                         services_.timings);
  FillServerList();

  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  ShowStatus(kIntroText);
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
  // The caption's row keeps its text's width; the rest of it holds the choice of servers. The status label
  // reaches down to the frame, with room for the details line.
  win::CreateLabel(window, L"功能说明:", {360, 1200, 1695, 375}, kStatusCaption, font, {});
  win::CreateLabel(window, L"", {360, 1560, 4455, 720}, kStatusLabel, font, {.wraps = true});
  // The height given to a drop-down list is that of the field with its list open.
  win::CreateControl(window, {.className = WC_COMBOBOXW,
                              .text = L"",
                              .place = {2160, 1185, 2895, 1200},
                              .id = kServerList,
                              .style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                              .font = font});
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

void TimeWindow::FillServerList() {
  const HWND list = Item(kServerList);
  const std::string servers = win::Narrow(config::ReadSetting(services_.config, config::kTimeSyncServers));
  const std::string chosen = win::Narrow(config::ReadSetting(services_.config, config::kTimeSyncList));
  offeredLists_ = OfferedServerLists(servers);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  const ServerListChoice choice = ChosenServerList(chosen, servers);
  for (std::size_t i = 0; i < offeredLists_.size(); ++i) {
    ::SendMessageW(list, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(win::Widen(ServerListCaption(offeredLists_[i])).c_str()));
    if (offeredLists_[i] == choice) ::SendMessageW(list, CB_SETCURSEL, i, 0);
  }
}

void TimeWindow::OnServerListChanged() {
  const LRESULT index = ::SendMessageW(Item(kServerList), CB_GETCURSEL, 0, 0);
  if (index < 0 || static_cast<std::size_t>(index) >= offeredLists_.size()) return;
  const std::wstring value = win::Widen(ServerListValue(offeredLists_[static_cast<std::size_t>(index)]));
  if (value == config::ReadSetting(services_.config, config::kTimeSyncList)) return;
  config::WriteSettings(services_.config, {{config::kTimeSyncList, value}});
}

void TimeWindow::StartSynchronising() {
  const std::string servers = win::Narrow(config::ReadSetting(services_.config, config::kTimeSyncServers));
  const LRESULT index = ::SendMessageW(Item(kServerList), CB_GETCURSEL, 0, 0);
  const std::string_view list = index >= 0 && static_cast<std::size_t>(index) < offeredLists_.size()
                                    ? ServerListValue(offeredLists_[static_cast<std::size_t>(index)])
                                    : std::string_view();
  if (driver_) driver_->Start(ServersToAsk(list, servers));
}

void TimeWindow::ShowStatusAndDetails() {
  std::wstring text = status_;
  if (!details_.empty()) text.append(L"\r\n").append(details_);
  ::SetWindowTextW(Item(kStatusLabel), text.c_str());
}

void TimeWindow::ShowStatus(std::string_view text) {
  status_ = win::Widen(text);
  details_.clear();
  ShowStatusAndDetails();
}

void TimeWindow::ShowDetails(std::string_view text) {
  details_ = win::Widen(text);
  ShowStatusAndDetails();
}

void TimeWindow::CloseWindow() { Destroy(); }

bool TimeWindow::ConfirmChange(std::string_view question) {
  return services_.dialogs.ShowMessage(hwnd(), win::Widen(question), kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TimeWindow::WakeAfter(std::optional<uint64_t> delayMs) {
  if (!IsOpen()) return;
  if (!delayMs) {
    ::KillTimer(hwnd(), kSessionTimer);
    return;
  }
  // A timer that comes a little early (the tick count moves in steps) finds nothing due and is set again.
  ::SetTimer(hwnd(), kSessionTimer, static_cast<UINT>(std::min<uint64_t>(*delayMs + 1, USER_TIMER_MAXIMUM)), nullptr);
}

LRESULT TimeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, kSyncButton, Item(kSyncButton), handled)) return handled;
  return win::Window::OnMessage(message, wParam, lParam);
}

bool TimeWindow::OnTimer(UINT_PTR id) {
  if (id == kLocalTimeTimer) {
    ShowLocalTime();
  } else if (id == kSessionTimer) {
    if (driver_) driver_->Tick();
  } else {
    return false;
  }
  return true;
}

bool TimeWindow::OnCommand(int id, int code, HWND) {
  if (id == kServerList) {
    if (code == CBN_SELCHANGE) OnServerListChanged();
    return true;
  }
  if (code != BN_CLICKED) return false;
  if (id == kSyncButton) {
    StartSynchronising();
  } else if (id == kCloseButton) {
    if (driver_) driver_->CloseRequested();
  } else {
    return false;
  }
  return true;
}

void TimeWindow::OnClose() {
  if (driver_)
    driver_->CloseRequested();
  else
    Destroy();
}

void TimeWindow::OnDestroy() {
  ::KillTimer(hwnd(), kLocalTimeTimer);
  ::KillTimer(hwnd(), kSessionTimer);
  // Every connection ends with the window. The client itself stays until the next opening: the window
  // may be closing from inside one of its events.
  if (driver_) driver_->CloseAll();
}

void TimeWindow::OnDestroyed() {
  standardFont_ = nullptr;
  clockFont_ = nullptr;
  manners_.Reset();
  if (services_.onClosed) services_.onClosed();
}

}  // namespace tovrek::timesync
