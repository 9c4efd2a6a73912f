#pragma once
// The time window ("网络校时"): the local date and time, ticking, the choice of time servers, and a button
// that corrects the computer's clock from them. The synchronisation itself is SyncSession, carried out by
// SyncDriver; this window shows what it tells, asks its question and keeps its timer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "system/clock_setter.h"
#include "system/services.h"
#include "timesync/sync_driver_win.h"
#include "timesync/sync_session.h"
#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/unique_handle.h"
#include "win/window.h"

namespace tovrek::timesync {

struct TimeWindowServices {
  config::ConfigFile& config;  // section TimeSync: key Servers, the user's own servers; key List, the choice
  system::Clock& clock;        // the local time shown, and the monotonic time of the session
  system::SystemClockSetter& clockSetter;
  system::Dialogs& dialogs;      // the question before a large change
  HBITMAP background = nullptr;  // not owned; may be null
  HICON icon = nullptr;          // not owned; may be null
  SessionTimings timings{};
  UINT localTimeIntervalMs = 1000;  // the local date and time shown, refreshed at this interval
  // After the window is gone; it may run inside the window's own event handling, so it must not destroy
  // the TimeWindow object (post a message for that).
  std::function<void()> onClosed;
};

class TimeWindow : public win::Window, private SyncDriver::Host {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmTime";
  static constexpr wchar_t kCaption[] = L"网络校时";
  static constexpr int kWidthTwips = 5385;
  static constexpr int kHeightTwips = 2985;
  static constexpr int kLocalTimeCaption = 101;   // "本机时间:"
  static constexpr int kLocalTimeLabel = 102;     // the local date and time
  static constexpr int kStatusCaption = 103;      // "功能说明:"
  static constexpr int kStatusLabel = 104;        // the status text, and under it the details line
  static constexpr int kServerList = 105;         // which servers to ask
  static constexpr int kSyncButton = 111;         // "网络校时"
  static constexpr int kCloseButton = 112;        // "关闭"
  static constexpr UINT_PTR kLocalTimeTimer = 1;  // the local date and time
  static constexpr UINT_PTR kSessionTimer = 2;    // the session's next moment (time limits, retries, failure, closing)

  explicit TimeWindow(TimeWindowServices services);
  ~TimeWindow() override;

  // Loads and shows the window; showing an open window shows the same one again, as it is.
  void Show();
  using win::Window::IsOpen;

  // For tests: the session of the open window, and its sockets.
  const SyncSession& session() const { return driver_ ? driver_->session() : idle_; }
  std::size_t OpenSockets() const { return driver_ ? driver_->OpenSockets() : 0; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnTimer(UINT_PTR id) override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnClose() override;
  void OnDestroy() override;
  void OnDestroyed() override;

 private:
  void Load();
  void CreateControls();
  HWND Item(int id) const { return ::GetDlgItem(hwnd(), id); }
  void ShowLocalTime();
  void FillServerList();
  void OnServerListChanged();
  void StartSynchronising();
  void ShowStatusAndDetails();

  void ShowStatus(std::string_view text) override;
  void ShowDetails(std::string_view text) override;
  void CloseWindow() override;
  bool ConfirmChange(std::string_view question) override;
  void WakeAfter(std::optional<uint64_t> delayMs) override;

  TimeWindowServices services_;
  win::Backdrop backdrop_;
  win::DialogManners manners_;
  HFONT standardFont_ = nullptr;
  HFONT clockFont_ = nullptr;
  SyncSession idle_;
  // Stays until the next opening: the window may be closing from inside one of its events.
  std::unique_ptr<SyncDriver> driver_;
  std::vector<ServerListChoice> offeredLists_;
  std::wstring status_;
  std::wstring details_;
};

}  // namespace tovrek::timesync
