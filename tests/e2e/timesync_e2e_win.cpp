// End-to-end check of the real program's clock synchronisation against daytime servers of the driver's own,
// with the program's real clock setter.
//
// Usage: timesync_e2e <path of Tovrek2010.exe>
//
// Two daytime servers listen on 127.0.0.1: one names the true time (health "0", the on-time marker sent as
// the second begins), the other a time one hour ahead. For each, "配置.ini" (section TimeSync, key Servers)
// names that server alone and the exe is started afresh in its folder; a click on "网络校时" in the main
// window opens the time window and a click on its own "网络校时" asks the server. The true time is accepted by
// the system (Wine lets a program set its clock within half a second of the time it keeps), so the window
// says it succeeded; the hour is refused, and the window says so. Either way the window closes about 3 s
// after the outcome shows. Then "/synctime" runs without a window against an NTP server on 127.0.0.1 telling
// the true time (exit code 0), the hour-ahead daytime server (3, the system refused) and a silent one (2,
// within 15 s, asking it no more often than every 4 s). The host clock must not have moved. It prints one PASS
// or FAIL line per check and returns 0 when all passed.
#include "wine/daytime_test_server.h"
#include "wine/ntp_test_server.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "e2e_driver_win.h"
#include "timesync/sync_report.h"
#include "timesync/sync_session.h"
#include "timesync/time_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::testing::DaytimeTestServer;
using tovrek::testing::ServerKind;
using tovrek::timesync::TimeWindow;

constexpr int kHourAhead = 3600;
constexpr DWORD kOutcomeTimeoutMs = 15000;  // the session gives up 11 s after the press

std::wstring Wide(std::string_view utf8) { return Decode(utf8, CP_UTF8); }

// The computer's clock, in seconds since 1601.
double WallSeconds() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  return static_cast<double>((static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 1e7;
}

struct Attempt {
  const wchar_t* what;
  const DaytimeTestServer& server;
  std::string_view outcome;  // the status text expected
};

// One run of the exe with `attempt.server` configured: the time window opened, "网络校时" pressed, the outcome
// read and the window's closing timed.
void Synchronise(const AppFolder& folder, const Attempt& attempt) {
  Print(std::wstring(L"--- ") + attempt.what);
  const std::string config = "[TimeSync]\r\nServers=127.0.0.1:" + std::to_string(attempt.server.port()) + "\r\n";
  if (!Check(WriteBytes(folder.File(kConfigFileName), config),
             L"配置.ini names 127.0.0.1:" + std::to_wstring(attempt.server.port())))
    return;
  Process program;
  if (!program.Start(folder, L"program")) return;
  MainControls main;
  if (!AwaitMainControls(program, main)) return;

  Check(TextOf(main.timeSync) == TimeWindow::kCaption, L"command reads \"网络校时\"");
  const HWND window = OpenWithClick(program.pid(), main.timeSync, TimeWindow::kClassName, TimeWindow::kCaption);
  if (!window) return;
  const HWND status = ::GetDlgItem(window, TimeWindow::kStatusLabel);
  const HWND synchronise = ::GetDlgItem(window, TimeWindow::kSyncButton);
  Check(TextOf(status) == Wide(tovrek::timesync::kIntroText) && TextOf(synchronise) == TimeWindow::kCaption,
        L"the time window explains itself and offers \"网络校时\"");

  const int askedBefore = attempt.server.accepted();
  PressButton(synchronise);
  // The outcome, and under it the details line.
  const std::wstring expected = Wide(attempt.outcome);
  const bool shown = WaitFor(
      kOutcomeTimeoutMs, [&] { return TextOf(status).starts_with(expected + L"\r\n127.0.0.1:"); }, 10);
  const LONGLONG shownAt = Counter();
  Check(shown, L"the window says \"" + TextOf(status) + (shown ? L"\"" : L"\", not \"" + expected + L"\""));
  Check(attempt.server.accepted() > askedBefore, L"the program asked the local server");
  if (!shown) return;

  const bool closed = WaitFor(
      kStepTimeoutMs, [&] { return !::IsWindow(window); }, 10);
  const double after = SecondsBetween(shownAt, Counter());
  Check(closed && after >= 2.5 && after <= 4.5,
        L"the time window closes about 3 s after the outcome (" + std::to_wstring(after) + L" s)");
  Check(program.Running() && ::IsWindowVisible(main.main), L"the program runs on, its main window shown");
  Check(program.Terminate(), L"program ended");
}

// "/synctime" with `servers` in "配置.ini": its exit code, what it printed (checked to start with `printed`),
// and its time.
void SyncFromCommandLine(const AppFolder& folder, const std::string& servers, DWORD code, const std::wstring& printed,
                         int number) {
  Print(L"--- /synctime with " + Wide(servers));
  WriteBytes(folder.File(kConfigFileName), "[TimeSync]\r\nServers=" + servers + "\r\n");
  const LONGLONG startedAt = Counter();
  const Outcome outcome = RunToEnd(folder, L"/synctime", number);
  const double took = SecondsBetween(startedAt, Counter());
  Check(outcome.code == code,
        L"/synctime ends with code " + std::to_wstring(code) + L" (" + std::to_wstring(outcome.code) + L")");
  Check(outcome.output.starts_with(printed), L"it prints \"" + printed + L"…\"");
  Check(took < 15.0 + 1.0, L"it answers within 15 s (" + std::to_wstring(took) + L" s, with the process start)");
}

bool Run(const std::wstring& exe) {
  const double wallAtStart = WallSeconds();
  const LONGLONG counterAtStart = Counter();
  const DaytimeTestServer trueTime(ServerKind::Clock);
  const DaytimeTestServer hourAhead(ServerKind::Clock, 0, kHourAhead);
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek timesync e2e")) return false;

  const Attempt attempts[] = {
      {L"a server with the true time", trueTime, tovrek::timesync::kSuccessText},
      {L"a server an hour ahead", hourAhead, tovrek::timesync::kNotPermittedText},
  };
  for (const Attempt& attempt : attempts) Synchronise(folder, attempt);

  const tovrek::testing::NtpTestServer ntpTrueTime(tovrek::testing::NtpTestServer::Kind::Clock);
  const DaytimeTestServer silent(ServerKind::Silent);
  SyncFromCommandLine(folder, ntpTrueTime.Entry(), 0,
                      L"127.0.0.1:" + std::to_wstring(ntpTrueTime.port()) + L"：误差 0.", 1);
  Check(ntpTrueTime.requests() == 1, L"the NTP server was asked once");
  // An hour less the time the reply took to be read: "+1 小时 0 分 0 秒", or "+59 分 59 秒" on a slow day.
  SyncFromCommandLine(folder, "127.0.0.1:" + std::to_string(hourAhead.port()), 3,
                      L"127.0.0.1:" + std::to_wstring(hourAhead.port()) + L"：需校正 +", 2);
  SyncFromCommandLine(folder, "127.0.0.1:" + std::to_string(silent.port()), 2, L"校时失败：服务器没有回答", 3);
  // Asked at once, again 4 s after its first connection ran out of time at 3 s, and not a third time by 11 s.
  Check(silent.accepted() == 2,
        L"the silent server was asked twice in 11 s (" + std::to_wstring(silent.accepted()) + L")");

  // Wine never moves the host's clock: it ran on as the performance counter did.
  const double drift = (WallSeconds() - wallAtStart) - SecondsBetween(counterAtStart, Counter());
  Check(drift > -1.0 && drift < 1.0, L"the host clock did not move (" + std::to_wstring(drift) + L" s apart)");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  return RunDriver(argc, argv, L"timesync_e2e", L"clock synchronisation end to end", Run);
}
