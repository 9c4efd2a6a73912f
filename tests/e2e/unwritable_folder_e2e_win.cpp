// End-to-end check of the real program started from a folder in which no file can be created: it keeps its
// settings in "%APPDATA%\Tovrek2010\配置.ini", starting from the values of the 配置.ini beside the exe.
//
// Usage: unwritable_folder_e2e <folder>
//
// tests/wine/unwritable_folder.sh makes <folder> and locks it: "with-file" holds Tovrek2010.exe and a 配置.ini
// whose delay box value is 45 minutes and picker hour 7; "empty" holds Tovrek2010.exe alone. For each, the
// program is started, its main window checked, and closed through its close box and "是" as a user would;
// its settings must then be in the user's file, and nothing new in the exe's folder. The user's file of this
// Wine prefix is put aside first and put back afterwards. Prints one PASS or FAIL line per check.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_driver_win.h"
#include "wine/file_contents.h"

namespace {

using namespace tovrek::e2e;
using tovrek::testing::FileBytes;
using tovrek::testing::NamesIn;

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kQuestionTitle[] = L"提示";

// The program asks the system for the user's application data folder, which %APPDATA% names.
std::wstring UserFolder() {
  wchar_t appData[MAX_PATH] = {};
  ::GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
  return std::wstring(appData) + L"\\Tovrek2010";
}

// The user's settings file of this prefix, put aside for the run and back afterwards.
class UserFileAside {
 public:
  explicit UserFileAside(std::wstring file) : file_(std::move(file)), aside_(file_ + L".e2e-aside") {
    moved_ = ::MoveFileExW(file_.c_str(), aside_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  }
  ~UserFileAside() {
    ::DeleteFileW(file_.c_str());
    if (moved_) ::MoveFileW(aside_.c_str(), file_.c_str());
  }
  UserFileAside(const UserFileAside&) = delete;
  UserFileAside& operator=(const UserFileAside&) = delete;

 private:
  std::wstring file_;
  std::wstring aside_;
  bool moved_ = false;
};

// The close box, then "是" in the question it asks; the program saves its settings and ends.
bool CloseThroughItsQuestion(const Process& program, HWND main) {
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  HWND box = nullptr;
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return (box = FindTopLevel(program.pid(), kDialogClass, kQuestionTitle)); }),
             L"closing asks \"您是否要退出本软件\""))
    return false;
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDYES)));
  return Check(program.WaitExit(kStepTimeoutMs), L"program ends after \"是\"");
}

void RunFrom(const std::wstring& folder, const std::wstring& userFile, bool withFile) {
  const std::wstring beside = folder + L"\\" + kConfigFileName;
  const std::optional<std::string> besideBefore = FileBytes(beside);
  const std::vector<std::wstring> namesBefore = NamesIn(folder);
  Check(::DeleteFileW(userFile.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND, L"no user file before the start");

  Process program;
  if (!program.Start(folder + L"\\Tovrek2010.exe", folder, L"program in " + folder)) return;
  MainControls controls;
  if (!AwaitMainControls(program, controls)) return;
  if (!OpenTaskPanel(controls)) return;
  if (withFile) {
    Check(FileBytes(userFile) == besideBefore, L"the user's file starts as a copy of the file beside the exe");
    Check(TextOf(controls.minutesBox) == L"45",
          L"the minutes box shows the 45 of the file beside the exe (reads \"" + TextOf(controls.minutesBox) + L"\")");
  } else {
    Check(TextOf(controls.minutesBox) == L"30", L"the minutes box shows its default 30");
  }
  if (!CloseThroughItsQuestion(program, controls.main)) return;

  const std::string saved = FileBytes(userFile).value_or("");
  Check(saved.find("[ShtuTime]\r\nDtHh=" + std::string(withFile ? "7" : "12")) != std::string::npos &&
            saved.find(withFile ? "TxtMm=45\r\n" : "TxtMm=30\r\n") != std::string::npos &&
            saved.find("[TimeStyle]\r\nOpt1=") != std::string::npos,
        L"the main window's values were saved in " + userFile);
  Check(FileBytes(beside) == besideBefore, L"the file beside the exe is as it was");
  Check(NamesIn(folder) == namesBefore, L"nothing new in the exe's folder");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    Print(L"usage: unwritable_folder_e2e <locked folder>");
    return 2;
  }
  const std::wstring locked = WindowsPath(argv[1]);
  const std::wstring userFolder = UserFolder();
  const std::wstring userFile = userFolder + L"\\" + kConfigFileName;
  ::CreateDirectoryW(userFolder.c_str(), nullptr);
  {
    UserFileAside aside(userFile);
    RunFrom(locked + L"\\with-file", userFile, true);
    RunFrom(locked + L"\\empty", userFile, false);
  }
  Print(Failures() == 0
            ? L"PASS: unwritable exe folder end to end"
            : L"FAIL: unwritable exe folder end to end (" + std::to_wstring(Failures()) + L" failed checks)");
  return Failures() == 0 ? 0 : 1;
}
