#pragma once
// Starting the program at logon: one value under a Run key of the registry, written or removed by the
// settings window's "保存设置" according to its "开机自启动" box.
#include <string>
#include <string_view>

namespace tovrek::settings {

inline constexpr std::string_view kRunValueName = "TovrekShut_2010";
inline constexpr std::string_view kRunKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The two Run keys Windows reads at logon: the machine's (every user; writing it needs administrator
// rights) and the current user's.
enum class RunScope { Machine, CurrentUser };

// The system's error codes the rules below look at.
inline constexpr long kRegistryOk = 0;        // ERROR_SUCCESS
inline constexpr long kRegistryNotFound = 2;  // ERROR_FILE_NOT_FOUND

// The registry behind a seam, so the rules can be tried with a refused machine key. Texts are UTF-8.
class RunRegistry {
 public:
  virtual ~RunRegistry() = default;
  // Creates the Run key of `scope` when missing and stores `commandLine` as the text value `name`.
  // Returns the system's error code, kRegistryOk on success.
  virtual long SetRunValue(RunScope scope, std::string_view name, std::string_view commandLine) = 0;
  // Removes the value `name`; kRegistryNotFound when there is no such value (or no such key).
  virtual long DeleteRunValue(RunScope scope, std::string_view name) = 0;
};

// The command line Windows runs at logon: the executable's full path in double quotes. Without them a path
// with blanks ("C:\Program Files\x\Tovrek2010.exe") makes Windows try "C:\Program.exe" first.
std::string RunCommandLine(std::string_view exePath);

// The "开机自启动" box's value when "保存设置" is pressed: 0 clear, 1 ticked, 2 grayed.
enum class RunRegistration {
  Unchanged,       // grayed (or any other value): both keys are left alone
  ForAllUsers,     // written to the machine's key
  ForCurrentUser,  // the machine's key refused it; written to the current user's key
  NotRegistered,   // both keys refused it
  Removed,         // no value left in either key (also when there was none)
  StillRegistered  // a value could not be removed: the program still starts at logon
};

// Applies the box's value:
// - ticked: writes the machine's value; if that is refused, the current user's. After a machine-wide
//   registration a current user's value left from an earlier fallback is removed, so the program is not
//   started twice at logon (the second start would only say that it already runs).
// - clear: removes the value from both keys; a missing value is no failure.
// - grayed: touches nothing.
RunRegistration ApplyStartWithWindows(RunRegistry& registry, int checkValue, std::string_view exePath);

// What the user is told about an outcome, or empty text when it needs no word.
std::string_view RegistrationNotice(RunRegistration outcome);
// True when the notice reports a failure (the box gets the exclamation icon).
bool RegistrationFailed(RunRegistration outcome);

}  // namespace tovrek::settings
