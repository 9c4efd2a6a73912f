// The start-up benchmark's memory attribution: a bare window with the program's manifest, to which the pieces of
// the program that no change of ours can make lighter are added one at a time, named on the command line:
//   --common-controls  the common controls (the version the manifest asks for), initialised as the program does,
//                      and one push button;
//   --tray             the shell and an icon in the notification area;
//   --fonts            the program's texts drawn in the program's eight fonts.
// Each is loaded only when asked for, so that the window without any is as bare as the floor. The window notes its
// steps like the program (TOVREK_STARTUP_TRACE, TOVREK_STARTUP_HANDSHAKE), for bench/startup.sh to read its memory.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cmath>
#include <cwchar>

#include "bare_window_win.h"
#include "win/startup_trace.h"

namespace {

// Whether `flag` is on the command line (the shell's parser is not used: it would load the shell).
bool Asked(const wchar_t* flag) { return std::wcsstr(::GetCommandLineW(), flag) != nullptr; }

template <typename Function>
Function Load(const wchar_t* dll, const char* name) {
  HMODULE module = ::LoadLibraryW(dll);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

void AddCommonControls(HWND window) {
  using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  if (auto init = Load<Init>(L"comctl32.dll", "InitCommonControlsEx")) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
    init(&controls);
  }
  ::CreateWindowExW(0, L"BUTTON", L"添加任务", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 400, 10, 110, 33, window, nullptr,
                    ::GetModuleHandleW(nullptr), nullptr);
}

void AddTrayIcon(HWND window) {
  using Notify = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
  auto notify = Load<Notify>(L"shell32.dll", "Shell_NotifyIconW");
  if (!notify) return;
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_TIP;
  icon.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  std::wcscpy(icon.szTip, L"Tovrek2010");
  notify(NIM_ADD, &icon);
}

void DrawTexts(HWND window) {
  struct Font {
    const wchar_t* face;
    double points;
    bool bold;
    bool underline;
  };
  constexpr Font kFonts[] = {{L"楷体_GB2312", 27.75, true, false},
                             {L"Arial", 36, false, false},
                             {L"楷体_GB2312", 15, true, false},
                             {L"Arial", 15, true, false},
                             {L"楷体_GB2312", 15.75, false, false},
                             {L"楷体_GB2312", 10.5, false, false},
                             {L"宋体", 9, false, false},
                             {L"宋体", 9, false, true}};
  constexpr wchar_t kText[] = L"今天：05:32:52 星期一 12/14/2026 您的计算机已经运行4小时35分钟 功能项说明 软件官方网站";
  HDC dc = ::GetDC(window);
  for (const Font& font : kFonts) {
    LOGFONTW description{};
    description.lfHeight = -static_cast<LONG>(std::lround(font.points * 96 / 72));
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfUnderline = font.underline;
    description.lfCharSet = font.face[0] < 0x80 ? DEFAULT_CHARSET : GB2312_CHARSET;
    description.lfQuality = CLEARTYPE_QUALITY;
    std::wcscpy(description.lfFaceName, font.face);
    HFONT made = ::CreateFontIndirectW(&description);
    HGDIOBJ old = ::SelectObject(dc, made);
    RECT area{0, 0, 530, 60};
    ::DrawTextW(dc, kText, -1, &area, DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::DeleteObject(made);
  }
  ::ReleaseDC(window, dc);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  tovrek::win::BeginStartupTrace();
  tovrek::win::MarkStartupStep("entered");
  HWND window = tovrek::bench::MakeBareWindow(instance, L"Tovrek2010.MemoryParts", L"Parts");
  tovrek::win::MarkStartupStep("main_window");
  if (Asked(L"--common-controls")) AddCommonControls(window);
  ::ShowWindow(window, SW_SHOW);
  ::UpdateWindow(window);
  if (Asked(L"--fonts")) DrawTexts(window);
  if (Asked(L"--tray")) AddTrayIcon(window);
  tovrek::win::MarkStartupStep("shown");
  tovrek::win::FinishStartupTrace();
  return tovrek::bench::RunBareMessageLoop();
}
