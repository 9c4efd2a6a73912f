// End-to-end check of the real program's screen lock, driven with real clicks and keys (SendInput): the lock
// window opened from the main window, locked with a typed password, kept on top and locked through the
// task-switching and system keys, and unlocked with the same password.
//
// Usage: lock_e2e <path of Tovrek2010.exe>
//
// The exe is copied into a fresh folder and started. A click on "屏幕锁定" opens the lock window; the password
// is typed into its box and Enter locks: the main window hides and the lock message shows. Alt+Tab, Ctrl+Esc,
// the Windows key and Alt+F4 are then sent as key events; a low-level keyboard hook of the driver's own,
// installed before the program's filter and so called after it, sees which keys got through. After each, the
// lock window must still be the foreground window, the topmost one shown, and locked ("解锁"). A wrong password
// is refused. Once the password panel has hidden itself, a click on the picture shows it again; the password
// typed into the box and a click on "解锁" close the lock window and show the main window again. It prints one
// PASS or FAIL line per check and returns 0 when all passed.
#include <windows.h>

#include <string>
#include <vector>

#include "e2e_driver_win.h"
#include "lock/lock_window_win.h"

namespace {

using namespace tovrek::e2e;
using tovrek::lock::LockWindow;
using tovrek::testing::KeyStroke;

constexpr wchar_t kPassword[] = L"e2e Lock 7";
constexpr wchar_t kDefaultLockMessage[] = L"感谢使用Tovrek2010屏幕锁定功能...";
constexpr DWORD kPanelHidesWithinMs = 20000;  // the panel hides itself every 15 s while locked
constexpr POINT kOnThePicture{40, 40};        // away from the panel and the message

// The lock window's controls (those of the password panel included).
struct LockControls {
  HWND window = nullptr;
  HWND panel = nullptr;
  HWND message = nullptr;  // the lock message
  HWND prompt = nullptr;   // the prompt
  HWND password = nullptr;
  HWND lockButton = nullptr;  // "锁屏" / "解锁"
  HWND leave = nullptr;       // "退出"
};

LockControls FindLockControls(HWND window) {
  LockControls c;
  c.window = window;
  c.panel = ::GetDlgItem(window, LockWindow::kPasswordPanel);
  c.message = ::GetDlgItem(window, LockWindow::kMessageLabel);
  c.prompt = ::GetDlgItem(c.panel, LockWindow::kPromptLabel);
  c.password = ::GetDlgItem(c.panel, LockWindow::kPasswordBox);
  c.lockButton = ::GetDlgItem(c.panel, LockWindow::kLockButton);
  c.leave = ::GetDlgItem(c.panel, LockWindow::kQuitButton);
  return c;
}

// The first top-level window shown, in the z-order.
HWND TopShownWindow() {
  for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT))
    if (::IsWindowVisible(window)) return window;
  return nullptr;
}

std::wstring Describe(const std::vector<KeyStroke>& strokes) {
  std::wstring text;
  for (const KeyStroke& s : strokes) text += (text.empty() ? L"" : L" ") + std::to_wstring(s.vk) + (s.up ? L"^" : L"v");
  return text.empty() ? L"nothing" : text;
}

bool StillLockedOnTop(const LockControls& c) {
  return ::IsWindow(c.window) && ::IsWindowVisible(c.window) && ::GetForegroundWindow() == c.window &&
         TopShownWindow() == c.window && TextOf(c.lockButton) == LockWindow::kUnlockCaption;
}

// Types `text` into the password box once it has the keyboard focus; checks the box reads it.
bool TypePassword(const LockControls& c, const std::wstring& text) {
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return FocusOf(c.window) == c.password; }),
             L"the password box has the keyboard focus"))
    return false;
  TypeKeys(text);
  const bool typed = WaitFor(kStepTimeoutMs, [&] { return TextOf(c.password) == text; });
  return Check(typed, L"the typed password is in the box (" + std::to_wstring(TextOf(c.password).size()) +
                          L" characters of " + std::to_wstring(text.size()) + L")");
}

bool Run(const std::wstring& exe) {
  KeyWatch watch;
  if (!Check(watch.Installed(), L"driver's keyboard hook installed")) return false;
  AppFolder folder;
  if (!folder.Create(exe, L"tovrek lock e2e")) return false;
  Process program;
  if (!program.Start(folder, L"program")) return false;
  MainControls main;
  if (!AwaitMainControls(program, main)) return false;

  // A click on "屏幕锁定" opens the lock window, in front, the focus in its password box.
  Check(TextOf(main.lock) == L"屏幕锁定", L"command reads \"屏幕锁定\"");
  const HWND window = OpenWithClick(program.pid(), main.lock, LockWindow::kClassName, LockWindow::kCaption);
  if (!window) return false;
  const LockControls c = FindLockControls(window);
  if (!Check(c.panel && c.message && c.prompt && c.password && c.lockButton && c.leave, L"lock controls found by id"))
    return false;
  Check(WaitFor(kStepTimeoutMs, [&] { return ::GetForegroundWindow() == window; }),
        L"the lock window is the foreground window");
  Check(TextOf(c.lockButton) == LockWindow::kLockCaption && TextOf(c.prompt) == LockWindow::kPromptText,
        L"unlocked, it reads \"锁屏\" and asks for a password");

  // The password and Enter lock.
  if (!TypePassword(c, kPassword)) return false;
  PressKeys({VK_RETURN});
  if (!Check(
          WaitFor(kStepTimeoutMs,
                  [&] { return TextOf(c.lockButton) == LockWindow::kUnlockCaption && !::IsWindowVisible(main.main); }),
          L"Enter locks: the button reads \"解锁\" and the main window hides"))
    return false;
  const std::wstring message = TextOf(c.message);
  Check(::IsWindowVisible(c.message) && message == kDefaultLockMessage,
        L"the lock message shows: \"" + message + L"\"");
  Check(TextOf(c.password).empty() && !::IsWindowEnabled(c.leave), L"the box is emptied and \"退出\" is disabled");

  // Task-switching and system keys go no further than the program's filter; the lock stays in front and locked.
  Check(WaitUntilAnswering(window), L"the program has drawn the lock and answers");
  struct Row {
    const wchar_t* what;
    std::initializer_list<WORD> keys;
    std::vector<KeyStroke> passed;
  };
  const std::vector<KeyStroke> altOnly{{VK_LMENU, false}, {VK_LMENU, true}};
  const Row rows[] = {
      {L"Alt+Tab", {VK_LMENU, VK_TAB}, altOnly},
      {L"Ctrl+Esc", {VK_LCONTROL, VK_ESCAPE}, {{VK_LCONTROL, false}, {VK_LCONTROL, true}}},
      {L"the Windows key", {VK_LWIN}, {}},
      {L"Alt+F4", {VK_LMENU, VK_F4}, altOnly},
  };
  for (const Row& row : rows) {
    const std::vector<KeyStroke> passed = watch.PassedOf(row.keys);
    Check(passed == row.passed, std::wstring(row.what) + L": only " + Describe(row.passed) + L" got past the filter (" +
                                    Describe(passed) + L")");
    const bool lost = WaitFor(
        500, [&] { return !StillLockedOnTop(c); }, 20);
    Check(!lost, std::wstring(L"after ") + row.what + L" the lock window is still in front, topmost and locked");
  }

  // A wrong password is refused.
  if (!TypePassword(c, L"wrong")) return false;
  PressButton(c.lockButton);
  const bool refused = WaitFor(kStepTimeoutMs, [&] { return TextOf(c.prompt) == LockWindow::kWrongPasswordText; });
  Check(refused, L"a click on \"解锁\" with a wrong password: \"" + TextOf(c.prompt) + L"\"");
  Check(StillLockedOnTop(c), L"still locked after the wrong password");

  // The panel hides itself; a click on the picture shows it again.
  Check(WaitFor(kPanelHidesWithinMs, [&] { return !::IsWindowVisible(c.panel); }),
        L"the password panel hides itself while locked");
  ClickAt(kOnThePicture);
  if (!Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowVisible(c.panel) != 0; }),
             L"a click on the picture shows the panel again"))
    return false;

  // The password and "解锁" unlock: the lock window goes, the main window is back.
  Click(c.password);
  if (!TypePassword(c, kPassword)) return false;
  PressButton(c.lockButton);
  Check(WaitFor(kStepTimeoutMs, [&] { return !::IsWindow(window); }),
        L"\"解锁\" with the password closes the lock window");
  Check(WaitFor(kStepTimeoutMs, [&] { return ::IsWindowVisible(main.main) && ::GetForegroundWindow() == main.main; }),
        L"the main window is shown again, in front");
  const std::vector<KeyStroke> passed = watch.PassedOf({VK_LMENU, VK_TAB});
  Check(passed == tovrek::testing::Chord({VK_LMENU, VK_TAB}),
        L"unlocked, Alt+Tab passes again (" + Describe(passed) + L")");

  Check(program.Terminate(), L"program ended");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return RunDriver(argc, argv, L"lock_e2e", L"screen lock end to end", Run); }
