#pragma once
// The time window ("网络校时"): the local date and time, ticking, and a button that corrects the
// computer's clock from the daytime servers. The synchronisation itself is SyncSession; this window carries
// out its actions with real sockets (DaytimeClient), the clock setter and its own timers.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "system/clock_setter.h"
#include "system/services.h"
#include "timesync/daytime_client_win.h"
#include "timesync/sync_session.h"
#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/unique_handle.h"
#include "win/window.h"

namespace tovrek::timesync {

struct TimeWindowServices {
  config::ConfigFile& config;  // section TimeSync, key Servers: the servers to ask
  system::Clock& clock;        // the local time shown, and the monotonic time of the session
  system::SystemClockSetter& clockSetter;
  HBITMAP background = nullptr;  // not owned; may be null
  HICON icon = nullptr;          // not owned; may be null
  SessionTimings timings{};
  UINT localTimeIntervalMs = 1000;  // the local date and time shown, refreshed at this interval
  // After the window is gone; it may run inside the window's own event handling, so it must not destroy
  // the TimeWindow object (post a message for that).
  std::function<void()> onClosed;
};

class TimeWindow : public win::Window, private DaytimeClient::Listener {
 public:
  static constexpr wchar_t kClassName[] = L"TovrekFrmTime";
  static constexpr wchar_t kCaption[] = L"网络校时";
  static constexpr int kWidthTwips = 5385;
  static constexpr int kHeightTwips = 2985;
  static constexpr int kLocalTimeCaption = 101;   // "本机时间:"
  static constexpr int kLocalTimeLabel = 102;     // the local date and time
  static constexpr int kStatusCaption = 103;      // "功能说明:"
  static constexpr int kStatusLabel = 104;        // the status text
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
  const SyncSession& session() const { return session_; }
  std::size_t OpenSockets() const { return client_ ? client_->OpenSockets() : 0; }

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
  void StartSynchronising();
  // Carries out the session's actions in order (setting the clock brings more), then waits for its next moment.
  void Run(Actions actions);
  void ArmSessionTimer();

  void OnResolved(ConnectionId id) override;
  void OnConnected(ConnectionId id) override;
  void OnData(ConnectionId id, std::string_view bytes) override;
  void OnClosed(ConnectionId id) override;
  void OnError(ConnectionId id) override;

  TimeWindowServices services_;
  win::Backdrop backdrop_;
  win::DialogManners manners_;
  HFONT standardFont_ = nullptr;
  HFONT clockFont_ = nullptr;
  SyncSession session_;
  std::unique_ptr<DaytimeClient> client_;
};

}  // namespace tovrek::timesync
