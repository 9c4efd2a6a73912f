// The time window TimeWindow as a real window with real sockets, against daytime servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "memory_file_store.h"
#include "resource_ids.h"
#include "system/clock_setter_win.h"
#include "system/clock_win.h"
#include "system/date_text_win.h"
#include "timesync/time_window_win.h"
#include "timesync/utc_arithmetic.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/picture.h"
#include "win/skin.h"
#include "win/text.h"
#include "wine/daytime_test_server.h"
#include "wine/fakes.h"
#include "wine/real_input.h"
#include "wine/window_checks.h"

namespace tovrek {
namespace {

using testing::DaytimeTestServer;
using testing::PumpUntil;
using testing::ServerKind;
using timesync::TimeWindow;

// Runs the time window against local daytime servers, some healthy and some misbehaving in
// different ways, over real sockets but with a fake clock and a clock setter that records what it
// is asked to set. A test opens the window with server addresses, presses the button, pumps
// messages until the network has done its part, and then moves the clock by hand to reach the
// retry, give-up and closing moments. Network waits thus take real time while the session's time
// stands still. Two tests differ: one lets the window's timers run by themselves, the other calls
// the system's clock setter.
constexpr system::UtcTime kServedTime{2010, 10, 21, 6, 30, 0, 0};

using fakes::MemoryFileStore;

std::wstring Text(HWND window, int id) { return win::WindowText(::GetDlgItem(window, id)); }

// A left click at the middle of `control`, through the system's input queue, once the control is the window
// under that point. A menu left open by an earlier test would take the click: it is ended first.
void ClickWithMouse(HWND control) {
  ::EndMenu();
  testing::BringToFront(control);
  testing::Click(control);
}

class TimeWindowTest : public ::testing::Test {
 protected:
  // The bitmap stays owned by the fixture; the window gets just the raw handle.
  void SetUp() override { background_ = win::LoadBitmapResource(IDR_BACKGROUND); }

  // The window with the servers' addresses in "配置.ini" (an empty list leaves the key out).
  TimeWindow& Open(const std::vector<std::string>& addresses, timesync::SessionTimings timings = {}) {
    std::string servers;
    for (const std::string& address : addresses) servers.append(servers.empty() ? "" : ",").append(address);
    if (!servers.empty()) config_.WriteSetting("TimeSync", "Servers", servers);
    window_ = std::make_unique<TimeWindow>(timesync::TimeWindowServices{
        .config = config_,
        .clock = clock_,
        .clockSetter = setter_,
        .dialogs = dialogs_,
        .background = background_.get(),
        .timings = timings,
        .onClosed = [this] { ++closed_; },
    });
    window_->Show();
    EXPECT_TRUE(window_->IsOpen());
    return *window_;
  }
  HWND Window() const { return window_->hwnd(); }
  void Press() { ::SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(TimeWindow::kSyncButton, BN_CLICKED), 0); }
  std::wstring Status() const { return Text(Window(), TimeWindow::kStatusLabel); }
  // The status label's first line, and the details line under it.
  std::wstring StatusLine() const { return Status().substr(0, Status().find(L"\r\n")); }
  std::wstring DetailsLine() const {
    const std::size_t end = Status().find(L"\r\n");
    return end == std::wstring::npos ? L"" : Status().substr(end + 2);
  }
  // Time passes on the window's clock, and its session timer comes.
  void Advance(uint64_t ms) {
    clock_.Advance(ms);
    if (window_->IsOpen()) testing::Tick(Window(), TimeWindow::kSessionTimer);
  }

  MemoryFileStore store_;
  config::ConfigFile config_{L"C:\\tovrek-test\\配置.ini", store_};
  // Three seconds ahead of the servers' time: a correction, asked of no one.
  testing::FakeClock clock_ = [] {
    testing::FakeClock clock;
    clock.now = {2010, 10, 21, 6, 30, 3};
    return clock;
  }();
  testing::RecordingClockSetter setter_;
  testing::FakeDialogs dialogs_;
  win::UniqueBitmap background_;
  int closed_ = 0;
  std::unique_ptr<TimeWindow> window_;
};

TEST_F(TimeWindowTest, OpensWithItsTextsAndTheLocalTimeTicking) {
  TimeWindow& window = Open({});
  const HWND hwnd = window.hwnd();
  EXPECT_EQ(L"网络校时", win::WindowText(hwnd));
  EXPECT_EQ(L"本机时间:", Text(hwnd, TimeWindow::kLocalTimeCaption));
  EXPECT_EQ(system::GeneralDateTimeText(clock_.now), Text(hwnd, TimeWindow::kLocalTimeLabel));
  EXPECT_EQ(L"功能说明:", Text(hwnd, TimeWindow::kStatusCaption));
  EXPECT_EQ(L"当你单击下面的自动校时按钮后，软件将自动把你的时间校对为国际标准时间！", Status());
  EXPECT_EQ(L"网络校时", Text(hwnd, TimeWindow::kSyncButton));
  EXPECT_EQ(L"关闭", Text(hwnd, TimeWindow::kCloseButton));
  EXPECT_EQ(win::kRed, win::LabelColour(::GetDlgItem(hwnd, TimeWindow::kLocalTimeCaption)));
  EXPECT_EQ(win::kRed, win::LabelColour(::GetDlgItem(hwnd, TimeWindow::kLocalTimeLabel)));
  EXPECT_EQ(static_cast<int>(win::SkinStyle::Other), win::SkinStyleOf(hwnd));
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(nullptr, ::GetWindow(hwnd, GW_OWNER));
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const UINT dpi = win::DpiOf(hwnd);
  // 5385 x 2985 twips.
  const SIZE expected = testing::WrittenOutAt(dpi, {359, 199}, {539, 299});
  EXPECT_EQ(expected.cx, client.right);
  EXPECT_EQ(expected.cy, client.bottom);

  clock_.Advance(61'000);
  testing::Tick(hwnd, TimeWindow::kLocalTimeTimer);
  EXPECT_EQ(system::GeneralDateTimeText(clock_.now), Text(hwnd, TimeWindow::kLocalTimeLabel));
  // Showing it again shows the same window, as it is.
  ::SetWindowTextW(::GetDlgItem(hwnd, TimeWindow::kStatusLabel), L"x");
  window.Show();
  EXPECT_EQ(hwnd, window.hwnd());
  EXPECT_EQ(L"x", Status());
  EXPECT_EQ(0u, window.OpenSockets());
  EXPECT_TRUE(setter_.times.empty());
}

TEST_F(TimeWindowTest, FirstHealthyReplyAmongBadServersSetsTheClockAndTheWindowClosesThreeSecondsLater) {
  DaytimeTestServer silent(ServerKind::Silent), unhealthy(ServerKind::Unhealthy), garbage(ServerKind::Garbage),
      flooding(ServerKind::Flooding), early(ServerKind::ClosingEarly), healthy(ServerKind::Healthy, 150),
      lateHealthy(ServerKind::Healthy, 600);
  TimeWindow& window =
      Open({silent.Address(), unhealthy.Address(), garbage.Address(), flooding.Address(), early.Address(),
            DaytimeTestServer::RefusingAddress(), "no-such-host.invalid", healthy.Address(), lateHealthy.Address()});
  // The press is a real mouse click.
  ClickWithMouse(::GetDlgItem(window.hwnd(), TimeWindow::kSyncButton));
  ASSERT_TRUE(PumpUntil([&] { return window.session().state() != timesync::SessionState::Idle; }));
  ASSERT_TRUE(PumpUntil([&] { return !setter_.times.empty(); }, 10'000));
  EXPECT_EQ(std::vector<system::UtcTime>{kServedTime}, setter_.times);
  // The server that answered and the change: the fake clock was 3 s ahead, and stood still meanwhile.
  EXPECT_EQ(L"恭喜,您的时间已和标准时间一致啦,本窗口将在3秒后关闭！\r\n" + win::Widen(healthy.Address()) +
                L"：已校正 -3.0 秒（往返 0 毫秒）",
            Status());
  EXPECT_TRUE(dialogs_.messages.empty()) << "a change of seconds asks nothing";
  EXPECT_EQ(0u, window.OpenSockets());  // every other connection ended at once
  // The servers see their connections end; the later healthy reply is never read.
  EXPECT_TRUE(PumpUntil([&] { return silent.closedByClient() == 1 && flooding.closedByClient() == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return lateHealthy.accepted() == 1; }));
  EXPECT_EQ(1, healthy.accepted());

  Advance(2999);
  EXPECT_TRUE(window.IsOpen());
  Advance(1);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(1, closed_);
  EXPECT_EQ(1u, setter_.times.size());
}

TEST_F(TimeWindowTest, RepliesInPiecesAreJoinedAndTheTimeSinceArrivalIsAdded) {
  DaytimeTestServer drip(ServerKind::SlowDrip);
  TimeWindow& window = Open({drip.Address()});
  Press();
  ASSERT_TRUE(PumpUntil([&] { return !setter_.times.empty(); }, 10'000));
  EXPECT_EQ(std::vector<system::UtcTime>{kServedTime}, setter_.times);
  EXPECT_EQ(timesync::SessionState::Done, window.session().state());
}

TEST_F(TimeWindowTest, NoUsableReplyFailsAfterElevenSecondsAskingEachServerAtMostEveryFourSeconds) {
  DaytimeTestServer silent(ServerKind::Silent), unhealthy(ServerKind::Unhealthy), early(ServerKind::ClosingEarly),
      garbage(ServerKind::Garbage), flooding(ServerKind::Flooding);
  TimeWindow& window = Open({silent.Address(), unhealthy.Address(), early.Address(), garbage.Address(),
                             flooding.Address(), DaytimeTestServer::RefusingAddress()});
  Press();
  EXPECT_EQ(L"软件正在为您校时...", Status());
  // Every bad server is found out; only the silent one's connection stays.
  ASSERT_TRUE(PumpUntil([&] { return window.OpenSockets() == 1 && silent.accepted() == 1; }, 10'000));
  EXPECT_TRUE(PumpUntil([&] { return flooding.closedByClient() == 1; }));
  Advance(3999);
  testing::PumpPending();
  EXPECT_EQ(1, early.accepted());
  EXPECT_EQ(1, unhealthy.accepted());
  Advance(1);  // four seconds after their failures, they are asked again
  EXPECT_TRUE(PumpUntil([&] { return early.accepted() == 2 && unhealthy.accepted() == 2 && garbage.accepted() == 2; }));
  EXPECT_EQ(L"软件正在为您校时...", Status());
  Advance(6999);
  EXPECT_EQ(L"软件正在为您校时...", Status());
  EXPECT_LE(silent.accepted(), 2);
  Advance(1);
  EXPECT_EQ(L"校对失败,请检查您的网络连接后重新校对...", StatusLine());
  // Why: servers answered, and none of the answers could be used.
  EXPECT_TRUE(DetailsLine().starts_with(L"收到 ")) << win::Narrow(DetailsLine());
  EXPECT_NE(std::wstring::npos, DetailsLine().find(L"个回答，都不可用（最后一个来自 127.0.0.1:"));
  EXPECT_EQ(0u, window.OpenSockets());
  EXPECT_TRUE(setter_.times.empty());
  Advance(2999);
  EXPECT_TRUE(window.IsOpen());
  Advance(1);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(1, closed_);
}

TEST_F(TimeWindowTest, RefusedSettingIsToldAndTheWindowClosesThreeSecondsLater) {
  DaytimeTestServer healthy(ServerKind::Healthy);
  setter_.result = system::ClockSetResult::NotPermitted;
  setter_.systemWords = "客户端没有所需的特权。";
  TimeWindow& window = Open({healthy.Address()});
  Press();
  ASSERT_TRUE(PumpUntil([&] { return !setter_.times.empty(); }, 10'000));
  EXPECT_EQ(L"校时失败：系统拒绝修改时间，请以管理员身份运行后重试。\r\n" + win::Widen(healthy.Address()) +
                L"：需校正 -3.0 秒，系统拒绝：客户端没有所需的特权。",
            Status());
  Advance(2999);
  EXPECT_TRUE(window.IsOpen());
  Advance(1);
  EXPECT_FALSE(window.IsOpen());
}

TEST_F(TimeWindowTest, CloseWhileConnectingEndsEveryConnectionAndLeavesTheClock) {
  DaytimeTestServer silent1(ServerKind::Silent), silent2(ServerKind::Silent), healthy(ServerKind::Healthy, 5000);
  TimeWindow& window = Open({silent1.Address(), silent2.Address(), healthy.Address()});
  Press();
  ASSERT_TRUE(PumpUntil([&] { return silent1.accepted() == 1 && silent2.accepted() == 1 && healthy.accepted() == 1; }));
  EXPECT_EQ(3u, window.OpenSockets());
  // A second press starts afresh without a second set of connections.
  Press();
  testing::PumpPending();
  EXPECT_EQ(3u, window.OpenSockets());
  ClickWithMouse(::GetDlgItem(window.hwnd(), TimeWindow::kCloseButton));
  ASSERT_TRUE(PumpUntil([&] { return !window.IsOpen(); }));
  EXPECT_EQ(1, closed_);
  EXPECT_TRUE(PumpUntil([&] { return silent1.closedByClient() == 1 && silent2.closedByClient() == 1; }));
  EXPECT_EQ(1, silent1.accepted());
  EXPECT_TRUE(setter_.times.empty());
  // Opened again, it starts afresh.
  window.Show();
  EXPECT_EQ(L"当你单击下面的自动校时按钮后，软件将自动把你的时间校对为国际标准时间！", Status());
  EXPECT_EQ(timesync::SessionState::Idle, window.session().state());
}

TEST_F(TimeWindowTest, TheCloseBoxAndEscapeCloseLikeTheButton) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    DaytimeTestServer silent(ServerKind::Silent);
    TimeWindow& window = Open({silent.Address()});
    Press();
    ASSERT_TRUE(PumpUntil([&] { return silent.accepted() == 1; }));
    if (escape) {
      ASSERT_TRUE(testing::BringToFront(window.hwnd()));
      testing::PressKey(VK_ESCAPE);
    } else {
      ::SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
    }
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(PumpUntil([&] { return silent.closedByClient() == 1; }));
  }
}

// With the system's clocks and short intervals, the window's own timers carry the whole attempt.
TEST_F(TimeWindowTest, RealTimersCloseTheWindowAfterSuccessAndAfterFailure) {
  system::WinClock realClock;
  dialogs_.answers = {IDYES};  // the served time is years off the real clock's
  for (const bool healthyServer : {true, false}) {
    SCOPED_TRACE(healthyServer);
    DaytimeTestServer server(healthyServer ? ServerKind::Healthy : ServerKind::Silent);
    config_.WriteSetting("TimeSync", "Servers", server.Address());
    closed_ = 0;
    TimeWindow window(
        {.config = config_,
         .clock = realClock,
         .clockSetter = setter_,
         .dialogs = dialogs_,
         .timings = {.retrySpacingMs = 100, .connectionLimitMs = 100, .giveUpAfterMs = 300, .closeAfterMs = 200},
         .onClosed = [this] { ++closed_; }});
    window.Show();
    ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(TimeWindow::kSyncButton, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.IsOpen(); }, 10'000));
    EXPECT_EQ(1, closed_);
  }
  EXPECT_EQ(1u, setter_.times.size());
}

TEST(WinClockSetterTest, SetsTheClockInUtcAndReportsTheRefusal) {
  const auto isWine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  if (!isWine) GTEST_SKIP() << "sets the machine's clock an hour off outside Wine";
  system::WinClockSetter setter;
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  const system::UtcTime utcNow{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  // Wine accepts a new time within half a second of the current one (and changes nothing), and refuses any
  // other with the privilege not held.
  EXPECT_EQ(system::ClockSetResult::Set, setter.SetUtc(utcNow).result);
  const system::ClockSetReport refused = setter.SetUtc(timesync::AddMilliseconds(utcNow, 3'600'000));
  EXPECT_EQ(system::ClockSetResult::NotPermitted, refused.result);
  EXPECT_FALSE(refused.systemWords.empty()) << "the system's own words for the refusal";
}

}  // namespace
}  // namespace tovrek
