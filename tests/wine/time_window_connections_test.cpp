// The time window's connections to bad daytime servers, seen from the servers: however a server misbehaves
// (floods, drips, stays silent, resets, answers nonsense), the program's connection to it ends within a second
// of its failure, and none is left open when the window has closed. Real sockets on 127.0.0.1, the window's own
// timers on the system's clock, a real click, and every processor kept busy meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "system/clock_win.h"
#include "timesync/daytime_reply.h"
#include "timesync/time_window_win.h"
#include "win/text.h"
#include "win/unique_handle.h"
#include "wine/daytime_test_server.h"
#include "memory_file_store.h"
#include "wine/fakes.h"
#include "wine/real_input.h"
#include "wine/watched_daytime_servers.h"

namespace tovrek {
namespace {

using testing::BadServer;
using testing::PumpUntil;
using testing::WatchedConnection;
using timesync::TimeWindow;
using Ending = BadServer::Ending;

constexpr ULONGLONG kCloseWithinMs = 1000;
constexpr int kRounds = 8;
// Short intervals, so that every round asks each server again: the flooding ones up to four times.
constexpr timesync::SessionTimings kTimings{
    .retrySpacingMs = 1000, .connectionLimitMs = 700, .giveUpAfterMs = 3500, .closeAfterMs = 500};

// A healthy-looking reply whose line never ends: the "\n" it starts with, then a MiB without another.
std::string FloodAfterAHealthyLine() {
  std::string bytes = "\n55490 10-10-21 06:30:00 00 0 0 150.0 UTC(NIST) * ";
  bytes.append(1 << 20, 'x');
  return bytes;
}

// With every one of them the attempt fails.
std::vector<BadServer> BadServers() {
  const std::string reply = testing::kServedReply;
  return {
      {"floods after a healthy-looking line", FloodAfterAHealthyLine(), Ending::WaitForClient},
      {"floods, then closes", FloodAfterAHealthyLine(), Ending::Close},
      {"silent", "", Ending::WaitForClient},
      {"drips a reply that never ends", reply.substr(0, 40), Ending::WaitForClient, 150},
      {"resets at once", "", Ending::Reset},
      {"answers nonsense", "HELLO, THIS IS NOT THE TIME\r\n", Ending::Close},
      {"unhealthy", testing::kUnhealthyReply, Ending::Close},
      {"month 13", "\n55490 10-13-21 06:30:00 00 0 0 150.0 UTC(NIST) * \n", Ending::Close},
      {"30 February", "\n55490 10-02-30 06:30:00 00 0 0 150.0 UTC(NIST) * \n", Ending::Close},
      {"24:00:00", "\n55490 10-10-21 24:00:00 00 0 0 150.0 UTC(NIST) * \n", Ending::Close},
      {"closes halfway", reply.substr(0, 20), Ending::Close},
  };
}

// Keeps every processor busy while it lives, on threads of the system's own.
class BusyProcessors {
 public:
  BusyProcessors() {
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    for (DWORD i = 0; i < system.dwNumberOfProcessors; ++i)
      threads_.emplace_back(::CreateThread(nullptr, 0, &BusyProcessors::Spin, &stop_, 0, nullptr));
  }
  ~BusyProcessors() {
    stop_ = true;
    for (const win::UniqueHandleKernel& thread : threads_) ::WaitForSingleObject(thread.get(), INFINITE);
  }
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

 private:
  static DWORD WINAPI Spin(void* stop) {
    unsigned turns = 0;
    while (!static_cast<std::atomic<bool>*>(stop)->load(std::memory_order_relaxed)) ++turns;
    return turns & 1;
  }
  std::atomic<bool> stop_{false};
  std::vector<win::UniqueHandleKernel> threads_;
};

TEST(TimeWindowConnections, EachEndsWithinASecondOfItsFailureAndNoneOutlivesTheWindowUnderLoad) {
  testing::WatchedDaytimeServers servers(BadServers());
  std::string setting;
  for (std::size_t i = 0; i < servers.size(); ++i)
    setting.append(setting.empty() ? "" : ",").append(servers.Address(i));
  setting.append(",").append(testing::DaytimeTestServer::RefusingAddress()).append(",no-such-host.invalid");
  fakes::MemoryFileStore store;
  config::ConfigFile config{L"C:\\tovrek-test\\配置.ini", store};
  config.WriteSetting("TimeSync", "Servers", setting);
  system::WinClock clock;
  testing::RecordingClockSetter setter;
  testing::FakeDialogs dialogs;
  const BusyProcessors load;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::size_t firstConnection = servers.Connections().size();
    bool closed = false;
    TimeWindow window({.config = config,
                       .clock = clock,
                       .clockSetter = setter,
                       .dialogs = dialogs,
                       .timings = kTimings,
                       .onClosed = [&] { closed = true; }});
    window.Show();
    ASSERT_TRUE(window.IsOpen());
    const HWND button = ::GetDlgItem(window.hwnd(), TimeWindow::kSyncButton);
    ::EndMenu();
    ASSERT_TRUE(testing::BringToFront(button));
    const ULONGLONG pressedAt = ::GetTickCount64();
    testing::Click(button);
    ASSERT_TRUE(PumpUntil([&] { return window.session().state() != timesync::SessionState::Idle; }));

    ASSERT_TRUE(PumpUntil([&] { return window.session().state() == timesync::SessionState::Failed; }, 20'000));
    const ULONGLONG failedAt = ::GetTickCount64();
    // The failure, and under it why: every server that answered answered nonsense or unhealthy.
    const std::wstring shown = win::WindowText(::GetDlgItem(window.hwnd(), TimeWindow::kStatusLabel));
    EXPECT_EQ(win::Widen(timesync::kFailureText), shown.substr(0, shown.find(L"\r\n")));
    EXPECT_TRUE(shown.find(L"\r\n收到 ") != std::wstring::npos && shown.find(L"都不可用") != std::wstring::npos)
        << win::Narrow(shown);
    ASSERT_TRUE(PumpUntil([&] { return closed; }, 10'000));
    // What has not ended a second after the window closed is left open.
    const auto allEnded = [&] {
      const std::vector<WatchedConnection> connections = servers.Connections();
      for (std::size_t i = firstConnection; i < connections.size(); ++i)
        if (!connections[i].endedAtMs) return false;
      return true;
    };
    PumpUntil(allEnded, static_cast<DWORD>(kCloseWithinMs));

    const std::vector<WatchedConnection> connections = servers.Connections();
    std::vector<int> perServer(servers.size(), 0);
    std::vector<std::string> acceptedAfterThePress(servers.size());  // in ms, for the messages
    for (std::size_t i = firstConnection; i < connections.size(); ++i) {
      const WatchedConnection& connection = connections[i];
      const BadServer& server = servers.server(connection.server);
      acceptedAfterThePress[connection.server].append(" ").append(std::to_string(connection.acceptedAtMs - pressedAt));
      SCOPED_TRACE(std::string("server that ") + server.what + ", its connection " +
                   std::to_string(++perServer[connection.server]));
      ASSERT_NE(0u, connection.endedAtMs) << "still open a second after the window closed";
      EXPECT_LE(connection.endedAtMs, failedAt + kCloseWithinMs);
      if (server.ending != Ending::WaitForClient) continue;
      EXPECT_TRUE(connection.endedByClient);
      // A flood has failed once its first bytes are read; any other server it waits for, once the
      // connection's time is up.
      const bool floods = server.bytes.size() > timesync::kMaxReplyBytes;
      const ULONGLONG failsBy = connection.acceptedAtMs + (floods ? 0 : kTimings.connectionLimitMs);
      EXPECT_LE(connection.endedAtMs, failsBy + kCloseWithinMs);
    }
    // A flooding server is asked again after its failure: it had its second connection too.
    for (std::size_t i = 0; i < servers.size(); ++i) {
      if (servers.server(i).bytes.size() <= timesync::kMaxReplyBytes) continue;
      SCOPED_TRACE(servers.server(i).what);
      EXPECT_GE(perServer[i], 2) << "accepted (ms after the press):" << acceptedAfterThePress[i];
    }
    EXPECT_TRUE(setter.times.empty());
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

}  // namespace
}  // namespace tovrek
