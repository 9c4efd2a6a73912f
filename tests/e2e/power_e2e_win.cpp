// End-to-end check of a scheduled power action with the program's real power call: this driver arms
// "关闭计算机" six seconds ahead and leaves; tests/e2e/power_e2e.sh, which runs it in a Wine prefix of its
// own, then watches the program end with that prefix's session. Never run it in a prefix that matters:
// the forced power-off ends every process of the prefix.
//
// Usage: power_e2e <path of Tovrek2010.exe>
//
// The exe is copied into a fresh folder with a 配置.ini that selects "延时时间" with 0.1 minutes (a delay
// that only the settings file can give; the box takes digits only) and turns the 30-second warning off.
// The driver starts the program, opens the task panel, checks that the inputs came from the file and that
// the action is "关闭计算机", presses "执行" and checks the countdown line. It then prints the program's
// process id ("PROGRAM PID: n") and exits at once, leaving the program running: the driver must be gone
// before the power-off comes. It prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <string>
#include <string_view>

#include "e2e_driver_win.h"

namespace {

using namespace tovrek::e2e;

// ASCII only, so its bytes are the same in code page 936; CR LF line ends, as the program writes them.
constexpr std::string_view kConfig =
    "[ShtuTime]\r\nTxtMm=0.1\r\n"
    "[TimeStyle]\r\nOpt1=0\r\nOpt2=1\r\n"
    "[FormSet]\r\nCK_6=0\r\n";
constexpr wchar_t kDelayText[] = L"0.1";
constexpr wchar_t kShutdownAction[] = L"关闭计算机";  // index 0 of the action list, selected at start
constexpr wchar_t kCountdownPrefix[] = L"距离您设定的任务还有0小时0分钟";

bool WriteConfig(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Check(false, L"配置.ini written");
  DWORD written = 0;
  const bool ok = ::WriteFile(file, kConfig.data(), static_cast<DWORD>(kConfig.size()), &written, nullptr) &&
                  written == kConfig.size();
  ::CloseHandle(file);
  return Check(ok, L"配置.ini written");
}

// Returns true when the task is armed; the caller then leaves the program running.
bool Run(const std::wstring& exe, AppFolder& folder, Process& program) {
  if (!folder.Create(exe, L"tovrek power e2e")) return false;
  if (!WriteConfig(folder.File(kConfigFileName))) return false;
  if (!program.Start(folder, L"program")) return false;

  MainControls controls;
  if (!AwaitMainControls(program, controls)) return false;

  // "添加任务" opens the task panel, with the inputs restored from the file.
  if (!OpenTaskPanel(controls)) return false;
  const bool delaySelected = Send(controls.delayOption, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const std::wstring minutes = TextOf(controls.minutesBox);
  if (!Check(
          delaySelected && minutes == kDelayText,
          L"\"延时时间\" selected with \"" + minutes + L"\" minutes from 配置.ini (\"" + kDelayText + L"\" expected)"))
    return false;
  const std::wstring action = TextOf(controls.actionList);
  if (!Check(action == kShutdownAction, L"action reads \"" + action + L"\" (\"" + kShutdownAction + L"\" expected)"))
    return false;

  LONGLONG armedAt = 0;
  if (!PressArm(controls, armedAt)) return false;
  std::wstring countdown;
  const bool counting = WaitFor(3000, [&] {
    countdown = TextOf(controls.timeLeft);
    return countdown.rfind(kCountdownPrefix, 0) == 0 && countdown.size() > std::wstring_view(kCountdownPrefix).size();
  });
  Check(counting, L"countdown line reads \"" + countdown + L"\" (0小时0分钟 and a few seconds expected)");
  Check(program.Running(), L"program still running after arming");
  return Failures() == 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    Print(L"usage: power_e2e <path of Tovrek2010.exe>");
    return 2;
  }
  AppFolder folder;
  Process program;
  if (Run(WindowsPath(argv[1]), folder, program)) {
    Print(L"PROGRAM PID: " + std::to_wstring(program.pid()));
    Print(L"PASS: power action armed");
    // Leave at once, without the destructors that would end the program and remove its folder: the
    // program must outlive the driver, and the folder goes with the throwaway prefix.
    ::ExitProcess(0);
  }
  Print(L"FAIL: power action armed (" + std::to_wstring(Failures()) + L" failed checks)");
  return 1;  // the destructors end the program and remove its folder
}
