// End-to-end check of the real program's settings window, driven with real clicks and keys (SendInput): the
// values changed as a user changes them, "保存设置", then what the program wrote to "配置.ini" and to the
// registry's Run key.
//
// Usage: settings_e2e <path of Tovrek2010.exe>
//
// The exe is copied into a fresh folder and started; a click on "软件设置" opens the settings window with the
// defaults of a folder without "配置.ini". "开机自启动" is clicked off and on again, "启动后最小化到托盘" on,
// "30%" picked with the pointer from the opened transparency list, and a two-line lock message typed over the
// default one. A click on "保存设置" closes the window. Section [FormSet] of "配置.ini" (code page 936) must then
// hold exactly BackPic, FrmTransparency, CK_1, CK_2, CK_6 and Prompt, in that order, with those values (the
// message on one line), and the value "TovrekShut_2010" under the machine's Run key (or the user's, when the
// machine's refused it) the exe's full path in double quotes. The driver removes that value at the end. It
// prints one PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_driver_win.h"
#include "settings/settings_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::settings::SettingsWindow;

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"TovrekShut_2010";
constexpr int kPickedTransparency = 3;  // "30%"
constexpr UINT kConfigCodePage = 936;

struct RunKey {
  const wchar_t* name;
  HKEY root;
};
const RunKey kRunKeys[] = {{L"HKLM", HKEY_LOCAL_MACHINE}, {L"HKCU", HKEY_CURRENT_USER}};

// The Run value in the 64-bit view, as the program writes it; none when missing or not a text.
std::optional<std::wstring> RunValueIn(HKEY root) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return std::nullopt;
  wchar_t data[1024]{};
  DWORD type = 0;
  DWORD bytes = sizeof data - sizeof(wchar_t);  // room left for a final NUL
  const LSTATUS status = ::RegQueryValueExW(key, kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes);
  ::RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::wstring(data);
}

// Removes the Run value from both keys; true when neither holds it afterwards.
bool RemoveRunValues() {
  for (const RunKey& key : kRunKeys) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(key.root, kRunKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS) continue;
    ::RegDeleteValueW(opened, kRunValue);
    ::RegCloseKey(opened);
  }
  return !RunValueIn(HKEY_LOCAL_MACHINE) && !RunValueIn(HKEY_CURRENT_USER);
}

// Leaves the prefix without the Run value however the run ends.
struct RunValueRemover {
  ~RunValueRemover() { RemoveRunValues(); }
};

LRESULT CheckState(HWND box) { return Send(box, BM_GETCHECK, 0, 0); }

// Clicks a check box and waits for it to show `state`.
bool ClickCheckBox(HWND box, LRESULT state) {
  Click(box);
  const bool shown = WaitFor(kStepTimeoutMs, [&] { return CheckState(box) == state; });
  return Check(shown, L"a click leaves \"" + TextOf(box) + (state == BST_CHECKED ? L"\" ticked" : L"\" clear"));
}

// Opens the drop-down list with a click and clicks its entry `index`.
bool PickFromList(DWORD pid, HWND combo, int index) {
  Click(combo);
  HWND list = nullptr;
  WaitFor(kStepTimeoutMs, [&] { return (list = FindTopLevel(pid, L"ComboLBox", nullptr)) != nullptr; });
  if (!Check(list != nullptr, L"a click on the transparency box opens its list")) return false;
  RECT client{};
  ::GetClientRect(list, &client);
  const auto itemHeight = static_cast<int>(Send(list, LB_GETITEMHEIGHT, 0, 0));
  const auto top = static_cast<int>(Send(list, LB_GETTOPINDEX, 0, 0));
  POINT entry{client.right / 2, (index - top) * itemHeight + itemHeight / 2};
  ::ClientToScreen(list, &entry);
  ClickAt(entry);
  const bool picked =
      WaitFor(kStepTimeoutMs, [&] { return !::IsWindowVisible(list) && Send(combo, CB_GETCURSEL, 0, 0) == index; });
  return Check(picked, L"a click on an entry closes the list with \"" + TextOf(combo) + L"\" chosen");
}

// The lines of one section of an INI text, without the section's own line.
std::vector<std::wstring> SectionLines(const std::wstring& text, const std::wstring& section) {
  std::vector<std::wstring> lines;
  bool inside = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(L"\r\n", at);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = text.substr(at, end - at);
    at = end + 2;
    if (!line.empty() && line.front() == L'[') {
      inside = line == L"[" + section + L"]";
    } else if (inside && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += (text.empty() ? L"" : L" | ") + line;
  return text;
}

bool Run(const std::wstring& exe) {
  if (!Check(RemoveRunValues(), L"no Run value \"TovrekShut_2010\" before the run")) return false;
  const RunValueRemover remover;
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek settings e2e")) return false;
  Process program;
  if (!program.Start(folder, L"program")) return false;
  MainControls main;
  if (!AwaitMainControls(program, main)) return false;

  Check(TextOf(main.settings) == SettingsWindow::kCaption, L"command reads \"软件设置\"");
  const HWND window = OpenWithClick(program.pid(), main.settings, SettingsWindow::kClassName, SettingsWindow::kCaption);
  if (!window) return false;
  const auto control = [&](int id) { return ::GetDlgItem(window, id); };
  const HWND startWithWindows = control(SettingsWindow::kStartWithWindowsBox),
             startHidden = control(SettingsWindow::kStartHiddenBox), warning = control(SettingsWindow::kWarningBox),
             transparency = control(SettingsWindow::kTransparencyList),
             message = control(SettingsWindow::kLockMessageBox), save = control(SettingsWindow::kSaveButton);
  Check(CheckState(startWithWindows) == BST_CHECKED && CheckState(startHidden) == BST_UNCHECKED &&
            CheckState(warning) == BST_CHECKED && Send(transparency, CB_GETCURSEL, 0, 0) == 0 &&
            TextOf(save) == L"保存设置",
        L"the window opens with the defaults: \"开机自启动\" ticked, \"启动后最小化到托盘\" clear, the warning ticked, "
        L"0%");

  // The values, changed with the pointer and the keyboard.
  if (!ClickCheckBox(startWithWindows, BST_UNCHECKED) || !ClickCheckBox(startWithWindows, BST_CHECKED) ||
      !ClickCheckBox(startHidden, BST_CHECKED))
    return false;
  if (!PickFromList(program.pid(), transparency, kPickedTransparency)) return false;
  Click(message);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return FocusOf(window) == message; }),
             L"a click puts the focus in the message box"))
    return false;
  PressKeys({VK_LCONTROL, VK_HOME});
  PressKeys({VK_LCONTROL, VK_LSHIFT, VK_END});  // the default message, selected
  TypeKeys(L"第一行");
  PressKeys({VK_RETURN});
  TypeKeys(L"第二行 e2e");
  const std::wstring typed = L"第一行\r\n第二行 e2e";
  const bool messageTyped = WaitFor(kStepTimeoutMs, [&] { return TextOf(message) == typed; });
  std::wstring shown = TextOf(message);
  if (const size_t lineEnd = shown.find(L"\r\n"); lineEnd != std::wstring::npos) shown.replace(lineEnd, 2, L"\\r\\n");
  if (!Check(messageTyped, L"the message box holds the two typed lines (\"" + shown + L"\")")) return false;

  // "保存设置" closes the window without a word.
  PressButton(save);
  Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindow(window); }), L"a click on \"保存设置\" closes the window");
  Check(FindTopLevel(program.pid(), L"#32770", nullptr) == nullptr, L"no message box after saving");

  // What was written.
  const std::vector<std::wstring> expected{
      L"BackPic=请自定义您的图片...", L"FrmTransparency=3", L"CK_1=1", L"CK_2=1", L"CK_6=1",
      L"Prompt=第一行 第二行 e2e"};
  const std::vector<std::wstring> written =
      SectionLines(Decode(ReadBytes(folder.File(kConfigFileName)), kConfigCodePage), L"FormSet");
  Check(written == expected, L"配置.ini [FormSet] reads: " + Joined(written));

  const std::wstring commandLine = L"\"" + folder.exe() + L"\"";
  std::optional<std::wstring> registered;
  const wchar_t* where = L"neither Run key";
  for (const RunKey& key : kRunKeys) {
    if ((registered = RunValueIn(key.root))) {
      where = key.name;
      break;
    }
  }
  Check(registered == commandLine, std::wstring(L"Run value \"TovrekShut_2010\" in ") + where + L" reads " +
                                       registered.value_or(L"nothing") + L" (" + commandLine + L" expected)");

  Check(RemoveRunValues(), L"Run value removed again");
  Check(program.Terminate(), L"program ended");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"settings_e2e", L"settings end to end", Run); }
