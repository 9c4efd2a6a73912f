// End-to-end check of the real program's one-instance rule: a second start, while the first runs, says so in
// a message box before it makes any window, and ends, and leaves the first alone; while its box is up, a command
// from a third process still goes to the first.
//
// Usage: second_instance_e2e <path of Tovrek2010.exe>
//
// The exe is copied into a fresh folder and started; once its main window shows, "隐藏程序" hides it, so that
// a second start that showed or touched the first would be seen. The exe in the same folder is then started
// again. The second process must show the message box "重复启动" (a "#32770" dialog with the text
// "Tovrek2010已启动！" and only an OK button) and no main window; after OK it must end within a few seconds.
// The first must still run, still hidden and answering, and 配置.ini must be as it was before the second
// start. A reminder is armed in the first before the second start (a command, handed to it); while the second
// start's box is up, "/status" from a third process must report that reminder (exit code 0), and "/cancel" must
// cancel it in the first. It prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <string>

#include "command_driver_win.h"
#include "e2e_driver_win.h"

namespace {

using namespace tovrek::e2e;

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kAlreadyRunningText[] = L"Tovrek2010已启动！";
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr DWORD kExitTimeoutMs = 5000;

// What is known of a file: whether it exists, its size and its last write.
struct FileState {
  bool exists = false;
  ULONGLONG size = 0;
  ULONGLONG written = 0;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
  return {true, (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
          (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime};
}

bool ButtonShown(HWND dialog, int id) {
  const HWND button = ::GetDlgItem(dialog, id);
  return button && ::IsWindowVisible(button);
}

bool Run(const std::wstring& exe) {
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek second instance")) return false;
  Process first;
  if (!first.Start(folder, L"first instance")) return false;
  MainControls controls;
  if (!AwaitMainControls(first, controls)) return false;
  const HWND main = controls.main;

  // "隐藏程序" hides the first instance's window.
  Check(TextOf(controls.hide) == L"隐藏程序", L"command reads \"隐藏程序\"");
  ::PostMessageW(controls.hide, BM_CLICK, 0, 0);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindowVisible(main); }), L"\"隐藏程序\" hides the main window"))
    return false;
  // A task runs in the first.
  const PipedRun armed = RunWithPipe(folder, L"/remind 第二次启动 /in 30 /hide", kStepTimeoutMs);
  if (!Check(armed.code == 0 && armed.Text().starts_with(L"消息提醒 "), L"a reminder armed in the first instance"))
    return false;
  const std::wstring configPath = folder.File(kConfigFileName);

  // The second start shows "重复启动" and nothing else.
  Process second;
  if (!second.Start(folder, L"second instance")) return false;
  HWND box = nullptr;
  WaitFor(kStartTimeoutMs, [&] {
    box = FindTopLevel(second.pid(), kDialogClass, kAlreadyRunningTitle);
    return box != nullptr || !second.Running();
  });
  if (!Check(box != nullptr, std::wstring(L"second instance shows the message box \"") + kAlreadyRunningTitle +
                                 L"\" (it " + (second.Running() ? L"runs" : L"has ended") + L")"))
    return false;
  const std::wstring text = TextOf(::GetDlgItem(box, kMessageBoxTextId));
  Check(text == kAlreadyRunningText, L"message box text reads \"" + text + L"\"");
  Check(ButtonShown(box, IDOK) && !ButtonShown(box, IDCANCEL) && !ButtonShown(box, IDYES) && !ButtonShown(box, IDNO),
        L"message box has only its OK button");
  Check(FindTopLevel(second.pid(), kMainClass, nullptr) == nullptr, L"second instance shows no main window of its own");
  Check(second.Running(), L"second instance waits for the message box to be answered");
  bool madeMain = false;
  for (HWND w = ::FindWindowExW(nullptr, nullptr, kMainClass, nullptr); w;
       w = ::FindWindowExW(nullptr, w, kMainClass, nullptr)) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    madeMain = madeMain || owner == second.pid();
  }
  Check(!madeMain, L"second instance made no main window, hidden or shown");

  // Meanwhile a third process's commands go to the first instance, not to the second start.
  const PipedRun status = RunWithPipe(folder, L"/status", kStepTimeoutMs);
  Check(status.code == 0 && status.Text().starts_with(armed.Text().substr(0, 13)),
        L"/status from a third process reports the first instance's reminder (exit code 0)");
  const PipedRun cancel = RunWithPipe(folder, L"/cancel", kStepTimeoutMs);
  Check(cancel.code == 0 && cancel.Text() == L"已取消任务", L"/cancel from a third process cancels it");
  // From here the settings file is the first instance's alone.
  const FileState configBefore = StateOf(configPath);
  Check(second.Running() && FindTopLevel(second.pid(), kDialogClass, kAlreadyRunningTitle) == box,
        L"the second start's box is still up");

  // OK ends the second instance.
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
  if (!Check(second.WaitExit(kExitTimeoutMs), L"second instance ends within 5 s of OK")) return false;
  Check(second.ExitCode() == 0, L"second instance exit code " + std::to_wstring(second.ExitCode()));

  // The first is left as it was.
  Check(first.Running(), L"first instance still runs");
  Check(::IsWindow(main) && !::IsWindowVisible(main), L"first instance's main window still hidden");
  Check(TextOf(main) == kMainTitle, L"first instance still answers (title \"" + TextOf(main) + L"\")");
  Check(FindTopLevel(first.pid(), nullptr, nullptr) == nullptr, L"first instance shows no window");
  const FileState configAfter = StateOf(configPath);
  Check(configAfter == configBefore, configBefore.exists ? L"配置.ini unchanged by the second instance"
                                                         : L"no 配置.ini written by the second instance");

  Check(first.Terminate(), L"first instance ended");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  return RunDriver(argc, argv, L"second_instance_e2e", L"second instance end to end", Run);
}
