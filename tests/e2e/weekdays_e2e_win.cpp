// End-to-end check of a repeating task on workdays, set as a user sets it: real clicks and keys through the task
// panel ("添加任务", "定时时间", "重复", "工作日" from the days list, the time typed into the picker, "执行"), then
// the program killed and started again: /status names the same next workday and time both times, and 配置.ini
// keeps the days.
//
// Usage: weekdays_e2e <path of Tovrek2010.exe>
//
// The shutdown is set an hour or more ahead and the program is killed long before it: nothing is carried out.
// It prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <cwchar>
#include <string>

#include "e2e_driver_win.h"
#include "scheduler/task_panel_ids.h"

namespace {

using namespace tovrek::e2e;
namespace panel_ids = tovrek::scheduler::ids;

constexpr const wchar_t* kWeekdayNames[] = {L"周日", L"周一", L"周二", L"周三", L"周四", L"周五", L"周六"};

std::wstring Two(int value) {
  wchar_t text[8];
  std::swprintf(text, 8, L"%02d", value);
  return text;
}

// The time to type, an hour and ten minutes from now by the local clock (whole minutes, so that the test does
// not hang on a second), and whether it falls on tomorrow.
struct Chosen {
  int hour = 0;
  int minute = 0;
  bool tomorrow = false;
  int firstWeekday = 0;  // the day it first falls on, 0 = Sunday
};

Chosen ChooseTime() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const int minutes = now.wHour * 60 + now.wMinute + 70;
  Chosen chosen{.hour = (minutes / 60) % 24, .minute = minutes % 60, .tomorrow = minutes >= 24 * 60};
  chosen.firstWeekday = (now.wDayOfWeek + (chosen.tomorrow ? 1 : 0)) % 7;
  return chosen;
}

// The first workday (Monday to Friday) from `weekday` on.
int FirstWorkday(int weekday) {
  while (weekday == 0 || weekday == 6) weekday = (weekday + 1) % 7;
  return weekday;
}

bool Checked(HWND box) { return Send(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Opens a drop-down list with a click and picks its entry `index` with Home, Down and Enter.
bool PickFromList(HWND list, int index, const std::wstring& text) {
  Click(list);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return Send(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }),
             L"a click opens the list for \"" + text + L"\""))
    return false;
  PressKeys({VK_HOME});
  for (int down = 0; down < index; ++down) PressKeys({VK_DOWN});
  PressKeys({VK_RETURN});
  const bool picked =
      WaitFor(kStepTimeoutMs, [&] { return Send(list, CB_GETDROPPEDSTATE, 0, 0) == 0 && TextOf(list) == text; });
  return Check(picked, L"the list reads \"" + text + L"\" (got \"" + TextOf(list) + L"\")");
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek weekdays")) return false;
  std::wstring armed;
  {
    Process program;
    if (!program.Start(folder, L"the program")) return false;
    MainControls c;
    if (!AwaitMainControls(program, c)) return false;
    WaitUntilAnswering(c.main);
    ::SetForegroundWindow(c.main);

    PressButton(c.toggle);
    if (!Check(WaitFor(kStepTimeoutMs,
                       [&] {
                         c.taskPanel = ::GetDlgItem(c.main, panel_ids::kTaskPanel);
                         return c.taskPanel && ::IsWindowVisible(c.taskPanel);
                       }),
               L"a click on \"添加任务\" opens the task panel"))
      return false;
    const HWND clockOption = ::GetDlgItem(c.taskPanel, panel_ids::kClockTimeOption);
    const HWND dayList = ::GetDlgItem(c.taskPanel, panel_ids::kDayList);
    const HWND picker = ::GetDlgItem(c.taskPanel, panel_ids::kTimePicker);
    const HWND repeat = ::GetDlgItem(c.taskPanel, panel_ids::kDailyBox);
    const HWND days = ::GetDlgItem(c.taskPanel, panel_ids::kDaysList);
    const HWND actions = ::GetDlgItem(c.taskPanel, panel_ids::kActionList);
    const HWND arm = ::GetDlgItem(c.taskPanel, panel_ids::kArm);
    if (!Check(clockOption && dayList && picker && repeat && days && actions && arm, L"the panel's controls found"))
      return false;

    Click(clockOption);
    if (!Check(WaitFor(kStepTimeoutMs, [&] { return Checked(clockOption); }), L"a click chooses \"定时时间\""))
      return false;
    Click(repeat);
    if (!Check(WaitFor(kStepTimeoutMs, [&] { return Checked(repeat) && ::IsWindowEnabled(days); }),
               L"a click ticks \"重复\" and enables the days"))
      return false;
    if (!PickFromList(days, 1, L"工作日")) return false;

    const Chosen chosen = ChooseTime();
    if (chosen.tomorrow && !PickFromList(dayList, 1, L"明天")) return false;
    // The time typed into the picker: a click on its hour field, the digits of each field, Right between them.
    RECT box{};
    ::GetWindowRect(picker, &box);
    ClickAt({box.left + 8, (box.top + box.bottom) / 2});
    WaitFor(kStepTimeoutMs, [&] { return FocusOf(c.main) == picker; });
    Check(FocusOf(c.main) == picker, L"a click on the picker gives it the focus");
    TypeKeys(Two(chosen.hour));
    PressKeys({VK_RIGHT});
    TypeKeys(Two(chosen.minute));
    PressKeys({VK_RIGHT});
    TypeKeys(L"00");
    const std::wstring time = Two(chosen.hour) + L":" + Two(chosen.minute) + L":00";
    Check(Send(actions, CB_GETCURSEL, 0, 0) == 0 && TextOf(actions) == L"关闭计算机", L"the action is \"关闭计算机\"");

    PressButton(arm);
    if (!Check(
            WaitFor(kStepTimeoutMs, [&] { return !::IsWindowVisible(c.taskPanel) && TextOf(c.toggle) == L"取消任务"; }),
            L"a click on \"执行\" arms the task"))
      return false;
    const std::wstring next = kWeekdayNames[FirstWorkday(chosen.firstWeekday)];
    const Outcome status = RunToEnd(folder, L"/status", 1);
    armed = L"关闭计算机 " + next + L" " + time + L" 还有 ";
    Check(status.code == 0 && status.output.find(armed) == 0,
          L"/status names the next workday: expected \"" + armed + L"…\", got \"" + status.output + L"\"");
    const std::string config = ReadBytes(folder.File(kConfigFileName));
    Check(config.find("Daily=1\r\nTime=" + std::string(time.begin(), time.end()) + "\r\nDays=1,2,3,4,5\r\n") !=
              std::string::npos,
          L"配置.ini keeps the task on days 1,2,3,4,5");
    Check(program.Terminate(), L"the program killed");
  }

  Process program;
  if (!program.StartWithArguments(folder, L"/hide", L"output-restart.txt", L"the program again")) return false;
  if (!AwaitMainWindowMade(program)) return false;
  const Outcome status = RunToEnd(folder, L"/status", 2);
  Check(status.code == 0 && status.output.find(armed) == 0,
        L"after the restart /status names the same instant: got \"" + status.output + L"\"");
  return Check(program.Terminate(), L"the program killed again");
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"weekdays_e2e", L"weekdays end to end", Run); }
