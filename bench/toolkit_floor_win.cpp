// The toolkit floor of the start-up benchmark: what the main window cannot look as it does without, and nothing
// of the program's own. It carries the program's manifest (common controls 6), initialises the common controls as
// the program does, and shows a window of the main window's size and style with the command column's seven
// themed push buttons, the clock panel's and the website line's labels (system static controls) in the program's
// eight fonts, a one-second timer that updates the clock's labels, and an icon in the notification area. No
// picture, no backdrop, no skin, no settings file: the program's start and memory less this window's are what
// the program adds of its own. It notes the program's start-up steps (TOVREK_STARTUP_TRACE,
// TOVREK_STARTUP_HANDSHAKE) where it does the same work, so that bench/startup.sh sets the two side by side.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cmath>
#include <cwchar>
#include <iterator>

#include "bare_window_win.h"
#include "win/layout.h"
#include "win/startup_trace.h"
#include "win/unique_handle.h"

namespace {

using tovrek::win::Place;

constexpr wchar_t kClassName[] = L"Tovrek2010.ToolkitFloor";
constexpr UINT_PTR kClockTimer = 1;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The program's eight fonts, made as its font cache makes them.
struct FontStyle {
  const wchar_t* face;
  double points;
  bool bold;
  bool underline;
};
enum Font {
  kPlain,
  kUnderlined,
  kKaitiHeading,
  kDigits,
  kKaitiWeekday,
  kDateFont,
  kKaitiCaption,
  kKaitiHint,
  kFontCount
};
constexpr FontStyle kFonts[kFontCount] = {{L"宋体", 9, false, false},
                                          {L"宋体", 9, false, true},
                                          {L"楷体_GB2312", 27.75, true, false},
                                          {L"Arial", 36, false, false},
                                          {L"楷体_GB2312", 15, true, false},
                                          {L"Arial", 15, true, false},
                                          {L"楷体_GB2312", 15.75, false, false},
                                          {L"楷体_GB2312", 10.5, false, false}};

tovrek::win::UniqueFont MakeFont(const FontStyle& style, UINT dpi) {
  LOGFONTW font{};
  font.lfHeight = -static_cast<LONG>(std::lround(style.points * dpi / 72.0));
  font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = style.underline;
  font.lfCharSet = style.face[0] < 0x80 ? DEFAULT_CHARSET : GB2312_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(font.lfFaceName, style.face, LF_FACESIZE);
  return tovrek::win::UniqueFont(::CreateFontIndirectW(&font));
}

// The command column: captions and tops (twips), left 6120, 1695 x 495.
struct Button {
  const wchar_t* caption;
  int top;
};
constexpr Button kCommandColumn[] = {{L"隐藏程序", 120},  {L"添加任务", 720},  {L"屏幕锁定", 1320}, {L"网络校时", 1920},
                                     {L"软件设置", 2520}, {L"关于软件", 3120}, {L"退出软件", 3720}};

// The clock panel's labels as the program shows them before its first tick, at their places in the window (the
// panel lies at 120, 240 twips), and the website line.
enum LabelId {
  kToday = 100,
  kDigit0,  // .. kDigit0 + 5
  kColon0 = kDigit0 + 6,
  kColon1,
  kWeekday,
  kMonth,
  kDay,
  kYear,
  kSlash0,
  kSlash1,
  kRunningTime,
  kHintCaption,
  kHint,
  kTimeLeft,
  kWebsite,
};
struct Label {
  int id;
  const wchar_t* text;
  Place place;
  Font font;
  COLORREF colour;
  DWORD style;
};
constexpr int kPanelLeft = 120;
constexpr int kPanelTop = 240;
constexpr Place InPanel(int left, int top, int width, int height) {
  return Place{kPanelLeft + left, kPanelTop + top, width, height};
}
constexpr Label kLabels[] = {
    {kToday, L"今天：", InPanel(360, 240, 1815, 855), kKaitiHeading, kBlack, 0},
    {kDigit0 + 0, L"0", InPanel(2400, 120, 375, 735), kDigits, kRed, 0},
    {kDigit0 + 1, L"0", InPanel(2770, 120, 375, 735), kDigits, kRed, 0},
    {kDigit0 + 2, L"0", InPanel(3480, 120, 375, 735), kDigits, kRed, 0},
    {kDigit0 + 3, L"0", InPanel(3850, 120, 375, 735), kDigits, kRed, 0},
    {kDigit0 + 4, L"0", InPanel(4560, 120, 375, 735), kDigits, kRed, 0},
    {kDigit0 + 5, L"0", InPanel(4950, 120, 375, 735), kDigits, kRed, 0},
    {kColon0, L"：", InPanel(3120, 0, 255, 855), kDigits, kRed, 0},
    {kColon1, L"：", InPanel(4200, 0, 255, 855), kDigits, kRed, 0},
    {kWeekday, L"", InPanel(2490, 960, 1095, 375), kKaitiWeekday, kRed, 0},
    {kMonth, L"00", InPanel(3600, 960, 375, 375), kDateFont, kRed, 0},
    {kSlash0, L"/", InPanel(3960, 960, 135, 375), kDateFont, kRed, 0},
    {kDay, L"00", InPanel(4080, 960, 375, 375), kDateFont, kRed, 0},
    {kSlash1, L"/", InPanel(4440, 960, 135, 375), kDateFont, kRed, 0},
    {kYear, L"2010", InPanel(4560, 960, 735, 375), kDateFont, kRed, 0},
    {kRunningTime, L"", InPanel(360, 1560, 4695, 255), kPlain, kBlue, 0},
    {kHintCaption, L"功能项说明:", InPanel(480, 2040, 2055, 375), kKaitiCaption, kBlue, 0},
    {kHint, L"", InPanel(480, 2520, 4215, 735), kKaitiHint, kBlue, 0},
    {kTimeLeft, L"", InPanel(495, 3240, 4455, 375), kPlain, kBlack, 0},
};
constexpr Label kWebsiteLine = {
    kWebsite, L"软件官方网站:http://www.tovrek.com/", Place{120, 4005, 5895, 255}, kUnderlined, kBlue, WS_BORDER};

COLORREF ColourOf(int id) {
  if (id == kWebsiteLine.id) return kWebsiteLine.colour;
  for (const Label& label : kLabels)
    if (label.id == id) return label.colour;
  return kBlack;
}

// The icon in the notification area, for as long as the window lives.
class TrayIcon {
 public:
  explicit TrayIcon(HWND window) : window_(window) {
    NOTIFYICONDATAW icon = Record();
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_APP;
    icon.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    std::wcscpy(icon.szTip, L"Tovrek2010");
    ::Shell_NotifyIconW(NIM_ADD, &icon);
  }
  ~TrayIcon() {
    NOTIFYICONDATAW icon = Record();
    ::Shell_NotifyIconW(NIM_DELETE, &icon);
  }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

 private:
  NOTIFYICONDATAW Record() const {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = window_;
    icon.uID = 0;
    return icon;
  }
  HWND window_;
};

void SetTextIfChanged(HWND window, int id, const wchar_t* text) {
  HWND control = ::GetDlgItem(window, id);
  wchar_t current[64]{};
  ::GetWindowTextW(control, current, static_cast<int>(std::size(current)));
  if (std::wcscmp(current, text) != 0) ::SetWindowTextW(control, text);
}

// The clock's labels: time, date, weekday and the running time since start-up, as the program's tick sets them.
void ClockTick(HWND window) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const int values[3] = {now.wHour, now.wMinute, now.wSecond};
  for (int pair = 0; pair < 3; ++pair) {
    const wchar_t tens[2] = {static_cast<wchar_t>(L'0' + values[pair] / 10), 0};
    const wchar_t ones[2] = {static_cast<wchar_t>(L'0' + values[pair] % 10), 0};
    SetTextIfChanged(window, kDigit0 + 2 * pair, tens);
    SetTextIfChanged(window, kDigit0 + 2 * pair + 1, ones);
  }
  wchar_t text[64];
  std::swprintf(text, std::size(text), L"%02u", now.wMonth);
  SetTextIfChanged(window, kMonth, text);
  std::swprintf(text, std::size(text), L"%02u", now.wDay);
  SetTextIfChanged(window, kDay, text);
  std::swprintf(text, std::size(text), L"%u", now.wYear);
  SetTextIfChanged(window, kYear, text);
  constexpr const wchar_t* kWeekdays[] = {L"星期日", L"星期一", L"星期二", L"星期三", L"星期四", L"星期五", L"星期六"};
  SetTextIfChanged(window, kWeekday, kWeekdays[now.wDayOfWeek % 7]);
  const ULONGLONG seconds = ::GetTickCount64() / 1000;
  std::swprintf(text, std::size(text), L" 您的计算机已经运行%llu小时%llu分钟%llu秒钟", seconds / 3600,
                seconds % 3600 / 60, seconds % 60);
  SetTextIfChanged(window, kRunningTime, text);
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kClockTimer) ClockTick(window);
      return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ColourOf(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
      ::SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DESTROY:
      ::KillTimer(window, kClockTimer);
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND MakeChild(HWND parent, const wchar_t* className, const wchar_t* text, const Place& place, int id, DWORD style,
               HFONT font) {
  const RECT r = tovrek::win::PlaceToRect(place, tovrek::win::DpiOf(parent));
  HWND child = ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 ::GetModuleHandleW(nullptr), nullptr);
  if (child) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

HWND MakeLabel(HWND parent, const Label& label, HFONT font) {
  return MakeChild(parent, WC_STATICW, label.text, label.place, label.id, SS_LEFT | SS_NOPREFIX | label.style, font);
}

HWND MakeMainWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = FloorProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  ::RegisterClassExW(&windowClass);
  HWND window = ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"Toolkit floor",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, nullptr);
  if (window) tovrek::win::SizeClientAndCentre(window, 7860, 4245);
  return window;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  namespace win = tovrek::win;
  win::BeginStartupTrace();
  win::MarkStartupStep("entered");
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  ::InitCommonControlsEx(&controls);
  win::MarkStartupStep("common_controls");
  HWND window = MakeMainWindow(instance);
  if (!window) return 1;
  win::MarkStartupStep("main_window");

  const UINT dpi = win::DpiOf(window);
  win::UniqueFont fonts[kFontCount];
  fonts[kPlain] = MakeFont(kFonts[kPlain], dpi);
  win::MarkStartupStep("font");
  for (int i = 0; i < static_cast<int>(std::size(kCommandColumn)); ++i)
    MakeChild(window, WC_BUTTONW, kCommandColumn[i].caption, Place{6120, kCommandColumn[i].top, 1695, 495}, 1000 + i,
              BS_PUSHBUTTON | WS_TABSTOP, fonts[kPlain].get());
  win::MarkStartupStep("command_column");
  for (int font = kKaitiHeading; font < kFontCount; ++font) fonts[font] = MakeFont(kFonts[font], dpi);
  for (const Label& label : kLabels) MakeLabel(window, label, fonts[label.font].get());
  win::MarkStartupStep("clock_panel");
  fonts[kUnderlined] = MakeFont(kFonts[kUnderlined], dpi);
  MakeLabel(window, kWebsiteLine, fonts[kUnderlined].get());
  win::MarkStartupStep("website_line");
  ::SetTimer(window, kClockTimer, 1000, nullptr);

  ::ShowWindow(window, SW_SHOW);
  win::MarkStartupStep("shown");
  ::UpdateWindow(window);
  win::MarkStartupStep("first_paint");
  TrayIcon tray(window);
  win::MarkStartupStep("tray_icon");
  win::FinishStartupTrace();
  return tovrek::bench::RunBareMessageLoop();
}
