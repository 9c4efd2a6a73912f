#include "app/clock_panel.h"

#include "app/clock_format.h"
#include "app/control_ids.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/text.h"

namespace tovrek::app {

using win::Place;

void ClockPanel::Create(HWND parent, HBITMAP background, HFONT plain) {
  panel_ = win::CreatePanel(parent, Place{120, 240, 5895, 3615}, ids::kClockPanel,
                            win::Backdrop{.picture = background,
                                          .strokes = {{win::Stroke::Kind::Line, Place{240, 1440, 5400, 0}},
                                                      {win::Stroke::Kind::Line, Place{240, 1920, 5400, 0}}}});
  const UINT dpi = win::DpiOf(parent);
  auto font = [dpi](const win::FontArgs& args) { return win::SharedFont(args, dpi); };
  HFONT kaitiHeading = font({.face = L"楷体_GB2312", .points = 27.75, .bold = true});
  HFONT digits = font({.face = L"Arial", .points = 36});
  HFONT kaitiWeekday = font({.face = L"楷体_GB2312", .points = 15, .bold = true});
  HFONT dateFont = font({.face = L"Arial", .points = 15, .bold = true});
  HFONT kaitiCaption = font({.face = L"楷体_GB2312", .points = 15.75});
  HFONT kaitiHint = font({.face = L"楷体_GB2312", .points = 10.5});
  const win::LabelStyle red{.colour = win::kRed};
  const win::LabelStyle ticking{.colour = win::kRed, .changesOften = true};
  const win::LabelStyle blue{.colour = win::kBlue};
  HWND panel = panel_;

  win::CreateLabel(panel, L"今天：", Place{360, 240, 1815, 855}, ids::kTodayLabel, kaitiHeading, {});
  constexpr int kDigitLefts[6] = {2400, 2770, 3480, 3850, 4560, 4950};
  for (int i = 0; i < 6; ++i)
    digits_[i] = win::CreateLabel(panel, L"0", Place{kDigitLefts[i], 120, 375, 735}, ids::kDigit + i, digits, ticking);
  win::CreateLabel(panel, L"：", Place{3120, 0, 255, 855}, ids::kColon + 0, digits, red);
  win::CreateLabel(panel, L"：", Place{4200, 0, 255, 855}, ids::kColon + 1, digits, red);
  weekday_ = win::CreateLabel(panel, L"", Place{2490, 960, 1095, 375}, ids::kWeekday, kaitiWeekday, red);
  date_[0] = win::CreateLabel(panel, L"00", Place{3600, 960, 375, 375}, ids::kDate + 0, dateFont, red);
  win::CreateLabel(panel, L"/", Place{3960, 960, 135, 375}, ids::kDate + 3, dateFont, red);
  date_[1] = win::CreateLabel(panel, L"00", Place{4080, 960, 375, 375}, ids::kDate + 1, dateFont, red);
  win::CreateLabel(panel, L"/", Place{4440, 960, 135, 375}, ids::kDate + 4, dateFont, red);
  date_[2] = win::CreateLabel(panel, L"2010", Place{4560, 960, 735, 375}, ids::kDate + 2, dateFont, red);
  runningTime_ = win::CreateLabel(panel, L"", Place{360, 1560, 4695, 255}, ids::kRunningTime, plain,
                                  {.colour = win::kBlue, .changesOften = true});
  win::CreateLabel(panel, L"功能项说明:", Place{480, 2040, 2055, 375}, ids::kHintCaption, kaitiCaption, blue);
  win::CreateLabel(panel, L"", Place{480, 2520, 4215, 735}, ids::kHint, kaitiHint,
                   {.colour = win::kBlue, .wraps = true});
  win::CreateLabel(panel, L"", Place{495, 3240, 4455, 375}, ids::kTimeLeft, plain, {.changesOften = true});
}

void ClockPanel::Tick(const system::LocalTime& now, uint64_t monotonicMs) {
  // 1. Running time, from a count that does not wrap.
  if (!panel_) return;
  win::SetWindowTextIfChanged(runningTime_, win::Widen(RunningTimeText(monotonicMs)));
  // 2. Clock digits.
  const int values[3] = {now.hour, now.minute, now.second};
  for (int pair = 0; pair < 3; ++pair) {
    const auto digits = ClockDigits(values[pair]);
    win::SetWindowTextIfChanged(digits_[2 * pair], win::Widen(digits[0]));
    win::SetWindowTextIfChanged(digits_[2 * pair + 1], win::Widen(digits[1]));
  }
  // 3. Date: month / day / year.
  win::SetWindowTextIfChanged(date_[0], win::Widen(TwoDigitText(now.month)));
  win::SetWindowTextIfChanged(date_[1], win::Widen(TwoDigitText(now.day)));
  win::SetWindowTextIfChanged(date_[2], win::Widen(YearText(now.year)));
  // 4. Weekday.
  win::SetWindowTextIfChanged(weekday_, win::Widen(WeekdayCaption(WeekdayNumber(now.year, now.month, now.day))));
}

void ClockPanel::ShowHint(const std::wstring& hint) { win::SetWindowTextIfChanged(Item(ids::kHint), hint); }

void ClockPanel::ShowTimeLeft(const std::wstring& text) {
  HWND line = Item(ids::kTimeLeft);
  win::SetWindowTextIfChanged(line, text);
  ::ShowWindow(line, SW_SHOW);
}

void ClockPanel::HideTimeLeft(bool empty) {
  HWND line = Item(ids::kTimeLeft);
  if (empty) win::SetWindowTextIfChanged(line, L"");
  ::ShowWindow(line, SW_HIDE);
}

}  // namespace tovrek::app
