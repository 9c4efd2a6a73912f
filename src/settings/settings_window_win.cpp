#include "settings/settings_window_win.h"

#include <commctrl.h>

#include <utility>
#include <vector>

#include "config/conversions.h"
#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "settings/lock_message.h"
#include "config/transparency_choice.h"
#include "win/layout.h"
#include "win/paths.h"
#include "win/skin.h"
#include "win/text.h"

namespace tovrek::settings {
namespace {

using win::Place;

struct CheckBox {
  int id;
  const wchar_t* caption;
  Place place;
};
// In the order of the window, top to bottom: Tab visits them in this order.
constexpr CheckBox kCheckBoxes[] = {
    {SettingsWindow::kStartWithWindowsBox, L"开机自启动", {240, 120, 1215, 255}},
    {SettingsWindow::kStartHiddenBox, L"启动后最小化到托盘", {240, 480, 2295, 255}},
    {SettingsWindow::kWarningBox, L"启用倒计时30秒提醒", {240, 840, 1950, 255}},
    // Beside the warning's box, in the free right half of the upper rows: the other setting of a task.
    {SettingsWindow::kWakeBox, L"唤醒计算机执行任务", SettingsWindow::kWakeBoxPlace},
};

bool IsCheckBox(int id) { return id >= SettingsWindow::kStartWithWindowsBox && id <= SettingsWindow::kWakeBox; }

// Read back with this when the file has no WakeForTask at all.
constexpr std::string_view kNoValue = "\x01";

// A check box shows a stored 0, 1 or 2 as it is; any other number shows the key's own default.
int CheckStateOf(std::int16_t stored, const config::SettingKey& key) {
  return stored >= 0 && stored <= 2 ? stored : config::CheckValue(key.defaultValue, 0);
}

}  // namespace

SettingsWindow::SettingsWindow(SettingsServices services) : services_(std::move(services)) {
  backdrop_.picture = services_.background;
}

SettingsWindow::~SettingsWindow() { Destroy(); }

void SettingsWindow::Show() {
  if (ShowAgainIfOpen()) return;
  if (!CreateFixed(kClassName, kCaption, services_.icon, kWidthTwips, kHeightTwips)) return;
  CreateControls();
  Load();
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void SettingsWindow::CreateControls() {
  const HWND window = hwnd();
  font_ = win::SharedFont({L"宋体", 9.0}, win::DpiOf(window));
  const HFONT font = font_;
  const auto checkBox = [&](int id, const wchar_t* caption, const Place& place) {
    // Manual three-state boxes: a stored 2 shows grayed, and a click only ever ticks or clears.
    win::CreateControl(window,
                       {.text = caption, .place = place, .id = id, .style = BS_3STATE | WS_TABSTOP, .font = font});
  };
  for (const CheckBox& box : kCheckBoxes) checkBox(box.id, box.caption, box.place);

  checkBox(kPictureCaption, L"屏幕锁定时背景图像", {240, 1200, 1950, 255});
  win::CreateControl(window, {.className = L"EDIT",
                              .text = L"",
                              .place = {2400, 1200, 2295, 270},
                              .id = kPictureBox,
                              .style = WS_TABSTOP | ES_AUTOHSCROLL,
                              .exStyle = WS_EX_CLIENTEDGE,
                              .font = font});
  win::CreateControl(window, {.text = L"...",
                              .place = {4800, 1200, 750, 280},
                              .id = kBrowseButton,
                              .style = WS_TABSTOP | BS_PUSHBUTTON,
                              .font = font});

  checkBox(kMessageCaption, L"屏幕锁定时的留言", {240, 1680, 1800, 255});
  // Enter starts a new line here as in any multi-line box; the line breaks become blanks when stored.
  win::CreateControl(window, {.className = L"EDIT",
                              .text = L"",
                              .place = {2400, 1680, 3135, 615},
                              .id = kLockMessageBox,
                              .style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                              .exStyle = WS_EX_CLIENTEDGE,
                              .font = font});

  checkBox(kTransparencyCaption, L"屏幕锁定时的界面透明度", {240, 2400, 2295, 255});
  // The height given to a drop-down list is that of the field with its list open: room for all eight entries.
  win::CreateControl(window, {.className = WC_COMBOBOXW,
                              .text = L"",
                              .place = {2640, 2400, 975, 2700},
                              .id = kTransparencyList,
                              .style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                              .font = font});
  win::CreateControl(window, {.text = L"保存设置",
                              .place = {4080, 2400, 1455, 375},
                              .id = kSaveButton,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                              .font = font});
}

void SettingsWindow::Load() {
  const config::ConfigFile& file = services_.config;
  // 1. The skin.
  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  // 2. The transparency list.
  const HWND list = Control(kTransparencyList);
  for (int index = 0; index < config::kTransparencyChoices; ++index)
    ::SendMessageW(list, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(win::Widen(config::TransparencyEntry(index)).c_str()));
  // 3. The picture path.
  ::SetWindowTextW(Control(kPictureBox), config::ReadSetting(file, config::kLockPictureBoxText).c_str());
  // 4. The stored choice, previewed on the lock window as a choice of the user's would be.
  const int choice = config::TransparencyIndex(win::Narrow(config::ReadSetting(file, config::kLockTransparency)));
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
  previewedChoice_ = -1;
  PreviewChoice();
  // 5-7. The three settings boxes.
  ::SendMessageW(Control(kStartWithWindowsBox), BM_SETCHECK,
                 static_cast<WPARAM>(CheckStateOf(config::ReadWholeNumberSetting(file, config::kStartWithWindows),
                                                  config::kStartWithWindows)),
                 0);
  ::SendMessageW(Control(kStartHiddenBox), BM_SETCHECK,
                 static_cast<WPARAM>(CheckStateOf(config::ReadStartHidden(file), config::kStartHidden)), 0);
  ::SendMessageW(
      Control(kWarningBox), BM_SETCHECK,
      static_cast<WPARAM>(CheckStateOf(config::ReadWarnBeforePowerAction(file), config::kWarnBeforePowerAction)), 0);
  ::SendMessageW(Control(kWakeBox), BM_SETCHECK,
                 static_cast<WPARAM>(
                     CheckStateOf(config::ReadWholeNumberSetting(file, config::kWakeForTask), config::kWakeForTask)),
                 0);
  // The captions' boxes stand grayed, as designed; nothing reads or stores them.
  for (int id : {kPictureCaption, kMessageCaption, kTransparencyCaption})
    ::SendMessageW(Control(id), BM_SETCHECK, BST_INDETERMINATE, 0);
  // 8. The lock message.
  ::SetWindowTextW(Control(kLockMessageBox), config::ReadSetting(file, config::kLockMessage).c_str());
}

int SettingsWindow::CheckValueOf(int id) const {
  switch (::SendMessageW(Control(id), BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
      return 1;
    case BST_INDETERMINATE:
      return 2;
    default:
      return 0;
  }
}

void SettingsWindow::ToggleCheck(int id) {
  // A click ticks a clear or grayed box and clears a ticked one; only a stored 2 shows grayed.
  const WPARAM next = CheckValueOf(id) == 1 ? BST_UNCHECKED : BST_CHECKED;
  ::SendMessageW(Control(id), BM_SETCHECK, next, 0);
}

void SettingsWindow::ChoosePicture() {
  // The dialog starts from the picture the box names when that file exists, else with an empty file name (the
  // box may hold the invitation "请自定义您的图片..." or a picture since removed). A cancelled dialog leaves the
  // path box as it was.
  const std::wstring named = win::WindowText(Control(kPictureBox));
  const std::wstring start = win::IsFile(named) ? named : std::wstring();
  if (const auto picked = services_.dialogs.PickFile(hwnd(), kPictureFilter, start)) {
    if (IsOpen()) ::SetWindowTextW(Control(kPictureBox), picked->c_str());
  }
}

void SettingsWindow::PreviewChoice() {
  // A pick in the open list reports itself more than once (end of the pick, close of the list, change of the
  // selection) and a cancelled list reports a "change" too: the lock window hears of each new choice once.
  const auto choice = static_cast<int>(::SendMessageW(Control(kTransparencyList), CB_GETCURSEL, 0, 0));
  if (choice < 0 || choice == previewedChoice_) return;
  previewedChoice_ = choice;
  if (services_.previewTransparency) services_.previewTransparency(choice);
}

void SettingsWindow::Save() {
  const RunRegistration outcome =
      ApplyStartWithWindows(services_.registry, CheckValueOf(kStartWithWindowsBox), win::Narrow(services_.exePath));
  if (const std::string_view notice = RegistrationNotice(outcome); !notice.empty()) {
    const unsigned style = MB_OK | (RegistrationFailed(outcome) ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
    services_.dialogs.ShowMessage(hwnd(), win::Widen(notice), L"提示", style);
  }
  CloseWritingValues();
}

void SettingsWindow::CloseWritingValues() {
  if (!IsOpen()) return;
  const auto decimal = [](int value) { return std::to_wstring(value); };
  const std::wstring message = win::Widen(OneLineMessage(win::Narrow(win::WindowText(Control(kLockMessageBox)))));
  const auto choice = static_cast<int>(::SendMessageW(Control(kTransparencyList), CB_GETCURSEL, 0, 0));
  std::vector<config::SettingValue> values{
      {config::kLockPictureBoxText, win::WindowText(Control(kPictureBox))},
      {config::kLockTransparency, decimal(choice < 0 ? 0 : choice)},
      {config::kStartWithWindows, decimal(CheckValueOf(kStartWithWindowsBox))},
      {config::kStartHidden, decimal(CheckValueOf(kStartHiddenBox))},
      {config::kWarnBeforePowerAction, decimal(CheckValueOf(kWarningBox))},
      {config::kLockMessage, message},
  };
  // The wake box's value once it is ticked or the file has one: a file that never had it stays as it was.
  const bool stored =
      services_.config.ReadSetting(config::kWakeForTask.section, config::kWakeForTask.key, kNoValue) != kNoValue;
  if (stored || CheckValueOf(kWakeBox) != 0) values.push_back({config::kWakeForTask, decimal(CheckValueOf(kWakeBox))});
  config::WriteSettings(services_.config, values);
  if (services_.written) services_.written();
  Destroy();
}

bool SettingsWindow::OnCommand(int id, int code, HWND) {
  if (IsCheckBox(id) && code == BN_CLICKED) {
    ToggleCheck(id);
  } else if (id == kBrowseButton && code == BN_CLICKED) {
    ChoosePicture();
  } else if (id == kSaveButton && code == BN_CLICKED) {
    Save();
  } else if (id == kTransparencyList && (code == CBN_SELCHANGE || code == CBN_CLOSEUP || code == CBN_SELENDCANCEL)) {
    PreviewChoice();
  } else {
    return false;
  }
  return true;
}

LRESULT SettingsWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, kSaveButton, Control(kStartWithWindowsBox), handled))
    return handled;
  // The check boxes stand on white.
  if (message == WM_CTLCOLORSTATIC && IsCheckBox(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)))) {
    ::SetBkColor(reinterpret_cast<HDC>(wParam), win::kWhite);
    return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
  }
  return win::Window::OnMessage(message, wParam, lParam);
}

void SettingsWindow::OnDestroyed() {
  font_ = nullptr;
  manners_.Reset();
  previewedChoice_ = -1;
}

}  // namespace tovrek::settings
