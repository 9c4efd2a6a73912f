// The time window's choice of servers, its NTP servers, its details line and its question before a large
// change: a real window with real sockets on 127.0.0.1, a real message box answered with real keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "memory_file_store.h"
#include "system/dialogs_win.h"
#include "timesync/sync_session.h"
#include "timesync/time_window_win.h"
#include "win/text.h"
#include "wine/daytime_test_server.h"
#include "wine/fakes.h"
#include "wine/modal_script.h"
#include "wine/ntp_test_server.h"
#include "wine/real_input.h"

namespace tovrek {
namespace {

using testing::NtpTestServer;
using testing::PumpUntil;
using timesync::TimeWindow;

// These tests write settings, open the real time window on them, press its button or send it real
// keys, and compare the texts it then shows. Time comes from a fake clock that moves only when a
// test advances it, so corrections and closing delays are exact, while network replies arrive in
// real time and are waited for by pumping messages. Corrections are recorded by the clock setter
// instead of reaching the system's clock. The expected differences are all reckoned from this
// served time.
constexpr system::UtcTime kServedTime{2010, 10, 21, 6, 30, 0, 0};

class TimeWindowChoiceTest : public ::testing::Test {
 protected:
  // Settings a test needs are written before this call. A second call builds the new window before
  // the old object is destroyed, and references returned earlier then dangle.
  TimeWindow& Open(system::Dialogs& dialogs) {
    window_ = std::make_unique<TimeWindow>(
        timesync::TimeWindowServices{.config = config_, .clock = clock_, .clockSetter = setter_, .dialogs = dialogs});
    window_->Show();
    EXPECT_TRUE(window_->IsOpen());
    return *window_;
  }
  HWND Item(int id) const { return ::GetDlgItem(window_->hwnd(), id); }
  std::wstring Status() const { return win::WindowText(Item(TimeWindow::kStatusLabel)); }
  // The whole step is taken at once and followed by a single timer message, so the window sees
  // only the final time, not the moments between.
  void Advance(uint64_t ms) {
    clock_.Advance(ms);
    if (window_->IsOpen()) testing::Tick(window_->hwnd(), TimeWindow::kSessionTimer);
  }
  std::vector<std::wstring> ListEntries() const {
    std::vector<std::wstring> entries;
    const HWND list = Item(TimeWindow::kServerList);
    const auto count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // The length excludes the terminator; CB_GETLBTEXT writes that too, onto the string's own
      // closing null.
      std::wstring text(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, i, 0)), L'\0');
      ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      entries.push_back(text);
    }
    return entries;
  }
  std::wstring Chosen() const {
    const HWND list = Item(TimeWindow::kServerList);
    // CB_GETCURSEL gives CB_ERR, which is negative, when nothing is selected; that becomes an
    // empty string instead of an index.
    const auto index = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    return index < 0 ? L"" : ListEntries()[static_cast<std::size_t>(index)];
  }

  fakes::MemoryFileStore store_;
  config::ConfigFile config_{L"C:\\tovrek-test\\配置.ini", store_};
  testing::FakeClock clock_;
  testing::RecordingClockSetter setter_;
  testing::FakeDialogs fakeDialogs_;
  // Declared last, so it is destroyed first, while the config, clock and setter it was given still
  // exist.
  std::unique_ptr<TimeWindow> window_;
};

TEST_F(TimeWindowChoiceTest, TheListsAreOfferedBesideTheCaptionAndTheChoiceIsSaved) {
  TimeWindow& window = Open(fakeDialogs_);
  EXPECT_EQ((std::vector<std::wstring>{L"NIST (美国)", L"国家授时中心 (中国)"}), ListEntries());
  EXPECT_EQ(L"NIST (美国)", Chosen());
  // In the caption's row, inside the frame, clear of the caption and the status.
  RECT list{}, caption{}, status{}, frame{};
  ::GetWindowRect(Item(TimeWindow::kServerList), &list);
  ::GetWindowRect(Item(TimeWindow::kStatusCaption), &caption);
  ::GetWindowRect(Item(TimeWindow::kStatusLabel), &status);
  ::GetClientRect(window.hwnd(), &frame);
  ::MapWindowPoints(window.hwnd(), nullptr, reinterpret_cast<POINT*>(&frame), 2);
  // Window rectangles are in screen coordinates, so the client rectangle was mapped to the screen
  // before these comparisons.
  EXPECT_GE(list.left, caption.right);
  EXPECT_LE(list.bottom, status.top);
  EXPECT_LE(list.right, frame.right);

  // A real click opens the list; the arrow key and Enter choose China's.
  testing::BringToFront(window.hwnd());
  testing::Click(Item(TimeWindow::kServerList));
  // The keys must wait for the open list: the click travels through the input queue and takes
  // effect only as messages are pumped.
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(Item(TimeWindow::kServerList), CB_GETDROPPEDSTATE, 0, 0) != 0; }));
  testing::PressKey(VK_DOWN);
  testing::PressKey(VK_RETURN);
  // The setting holds a fixed word, not the caption shown in the list.
  ASSERT_TRUE(PumpUntil([&] { return config_.ReadSetting("TimeSync", "List", "") == "China"; }));
  EXPECT_EQ(L"国家授时中心 (中国)", Chosen());
  testing::PumpUntilQuiet();
  EXPECT_EQ(timesync::SessionState::Idle, window.session().state()) << "the Enter that chose pressed nothing else";

  // With servers of the user's own, their list is offered too; the choice made stays.
  config_.WriteSetting("TimeSync", "Servers", "ntp:127.0.0.1:5123");
  ::SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
  // A new window over the same config, so the selection can only come from what was saved.
  Open(fakeDialogs_);
  EXPECT_EQ((std::vector<std::wstring>{L"NIST (美国)", L"国家授时中心 (中国)", L"自定义 (配置.ini)"}), ListEntries());
  EXPECT_EQ(L"国家授时中心 (中国)", Chosen());
}

TEST_F(TimeWindowChoiceTest, AnNtpServerSetsTheClockAndTheDetailsNameItAndTheChange) {
  NtpTestServer ntp(NtpTestServer::Kind::Fixed, kServedTime);
  NtpTestServer silent(NtpTestServer::Kind::Silent);
  // The silent server stands first, so success shows that it does not hold up the one behind it.
  config_.WriteSetting("TimeSync", "Servers", silent.Entry() + "," + ntp.Entry());
  clock_.now = {2010, 10, 21, 6, 30, 3};
  // 06:30:03.400 against the served 06:30:00.000 gives the -3.4 seconds expected below; the clock
  // stands still during the exchange, hence a round trip of 0.
  clock_.millisecond = 400;
  TimeWindow& window = Open(fakeDialogs_);
  EXPECT_EQ(L"自定义 (配置.ini)", Chosen());
  ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(TimeWindow::kSyncButton, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return !setter_.times.empty(); }, 10'000));
  EXPECT_EQ(std::vector<system::UtcTime>{kServedTime}, setter_.times);
  EXPECT_EQ(L"恭喜,您的时间已和标准时间一致啦,本窗口将在3秒后关闭！\r\n127.0.0.1:" + std::to_wstring(ntp.port()) +
                L"：已校正 -3.4 秒（往返 0 毫秒）",
            Status());
  EXPECT_EQ(1, silent.requests());
  EXPECT_EQ(0u, window.OpenSockets());
  // The whole text fits in the status label.
  const HWND label = Item(TimeWindow::kStatusLabel);
  RECT room{};
  ::GetClientRect(label, &room);
  // DT_CALCRECT with DT_WORDBREAK keeps this width and extends the bottom, so the label's real
  // width decides the wrapping.
  RECT needed = room;
  HDC dc = ::GetDC(label);
  const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
  ::DrawTextW(dc, Status().c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  EXPECT_LE(needed.bottom - needed.top, room.bottom - room.top);
}

TEST_F(TimeWindowChoiceTest, AChangeOfDaysAsksFirstAndNoSetsNothing) {
  struct Row {
    WORD key;  // typed in the message box: its buttons' own keys
    bool set;
    const wchar_t* status;
  };
  const Row rows[] = {
      {'N', false, L"已取消校正，系统时间没有修改。\r\n127.0.0.1:%PORT%：相差 -3 天 2 小时 15 分，未校正"},
      {'Y', true,
       L"恭喜,您的时间已和标准时间一致啦,本窗口将在3秒后关闭！\r\n127.0.0.1:%PORT%：已校正 -3 天 2 小时 15 分（往返 0 "
       L"毫秒）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set ? "Yes" : "No");
    testing::DaytimeTestServer healthy(testing::ServerKind::Healthy);
    config_.WriteSetting("TimeSync", "Servers", healthy.Address());
    // Set anew for each row, because answering the box moves the clock on by 20 seconds.
    clock_.now = {2010, 10, 24, 8, 45, 0};  // three days, 2 hours and 15 minutes ahead of the server
    setter_.times.clear();
    std::wstring asked, title;
    // In place before the press: the message box is modal, so the answer has to come from this
    // callback while the box is up.
    testing::WindowOpenDriver driver([&](HWND box) {
      asked = win::WindowText(::GetDlgItem(box, 0xFFFF));
      title = win::WindowText(box);
      // The user takes a while to answer: the close counts from the answer.
      clock_.Advance(20'000);
      testing::BringToFront(box);
      testing::PressKey(row.key);
    });
    system::WinDialogs dialogs;
    TimeWindow& window = Open(dialogs);
    ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(TimeWindow::kSyncButton, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return window.session().state() != timesync::SessionState::Synchronising; }, 10'000));
    // A second wait, because leaving Synchronising may only mean that the session has reached
    // Setting.
    ASSERT_TRUE(PumpUntil([&] { return window.session().state() != timesync::SessionState::Setting; }, 10'000));
    EXPECT_EQ(1, driver.opened);
    EXPECT_EQ(L"系统时间与标准时间相差 3 天 2 小时 15 分，确定要校正吗？", asked);
    EXPECT_EQ(L"网络校时", title);
    EXPECT_EQ(row.set ? 1u : 0u, setter_.times.size());
    std::wstring expected = row.status;
    // The port is known only once the server runs; 6 is the length of the placeholder.
    expected.replace(expected.find(L"%PORT%"), 6, std::to_wstring(healthy.port()));
    EXPECT_EQ(expected, Status());
    // Counted from before the question, the 20,000 ms spent answering would already exceed the
    // 3000 ms delay and this tick would close the window. Both answers keep the same delay.
    Advance(2999);
    EXPECT_TRUE(window.IsOpen());
    Advance(1);
    EXPECT_FALSE(window.IsOpen());
  }
}

}  // namespace
}  // namespace tovrek
