#include "settings/settings_window_win.h"

#include <commctrl.h>

#include <utility>

#include "app/config/conversions.h"
#include "app/config/settings_keys.h"
#include "app/config/settings_win.h"
#include "settings/lock_message.h"
#include "app/config/transparency.h"
#include "win/layout.h"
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
    {FrmSet::kCheck1, L"开机自启动", {240, 120, 1215, 255}},
    {FrmSet::kCheck2, L"启动后最小化到托盘", {240, 480, 2295, 255}},
    {FrmSet::kCheck6, L"启用倒计时30秒提醒", {240, 840, 1950, 255}},
};

bool IsCheckBox(int id) { return id >= FrmSet::kCheck1 && id <= FrmSet::kCheck6; }

// A stored check value, or the key's own default when the text is not 0, 1 or 2.
int StoredCheck(const config::ConfigFile& file, const config::SettingKey& key) {
  const std::int16_t fallback = config::CheckValue(key.defaultValue, 0);
  return config::CheckValue(win::Narrow(config::ReadSetting(file, key)), fallback);
}

}  // namespace

FrmSet::FrmSet(SettingsServices services) : services_(std::move(services)) {
  backdrop_.picture = services_.background;
}

FrmSet::~FrmSet() { Destroy(); }

void FrmSet::Show() {
  if (ShowAgainIfOpen()) return;
  if (!CreateFixed(kClassName, kCaption, services_.icon, kWidthTwips, kHeightTwips)) return;
  CreateControls();
  Load();
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void FrmSet::CreateControls() {
  const HWND window = hwnd();
  font_ = win::SharedFont({L"宋体", 9.0}, win::DpiOf(window));
  const HFONT font = font_;
  const auto checkBox = [&](int id, const wchar_t* caption, const Place& place) {
    // Manual three-state boxes: a stored 2 shows grayed, and a click only ever ticks or clears.
    win::CreateControl(window, {.text = caption, .place = place, .id = id, .style = BS_3STATE | WS_TABSTOP,
                                .font = font});
  };
  for (const CheckBox& box : kCheckBoxes) checkBox(box.id, box.caption, box.place);

  checkBox(kCheck3, L"屏幕锁定时背景图像", {240, 1200, 1950, 255});
  win::CreateControl(window, {.className = L"EDIT", .text = L"", .place = {2400, 1200, 2295, 270}, .id = kText1,
                              .style = WS_TABSTOP | ES_AUTOHSCROLL, .exStyle = WS_EX_CLIENTEDGE, .font = font});
  win::CreateControl(window, {.text = L"...", .place = {4800, 1200, 750, 280}, .id = kCommand1,
                              .style = WS_TABSTOP | BS_PUSHBUTTON, .font = font});

  checkBox(kCheck4, L"屏幕锁定时的留言", {240, 1680, 1800, 255});
  // Enter starts a new line here as in any multi-line box; the line breaks become blanks when stored.
  win::CreateControl(window, {.className = L"EDIT", .text = L"", .place = {2400, 1680, 3135, 615}, .id = kText2,
                              .style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                              .exStyle = WS_EX_CLIENTEDGE, .font = font});

  checkBox(kCheck5, L"屏幕锁定时的界面透明度", {240, 2400, 2295, 255});
  // The height given to a drop-down list is that of the field with its list open: room for all eight entries.
  win::CreateControl(window, {.className = WC_COMBOBOXW, .text = L"", .place = {2640, 2400, 975, 2700},
                              .id = kCombo1, .style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, .font = font});
  win::CreateControl(window, {.text = L"保存设置", .place = {4080, 2400, 1455, 375}, .id = kCommand2,
                              .style = WS_TABSTOP | BS_DEFPUSHBUTTON, .font = font});
}

void FrmSet::Load() {
  const config::ConfigFile& file = services_.config;
  // 1. The skin.
  win::ApplySkin(hwnd(), win::SkinStyle::Other);
  // 2. The transparency list.
  const HWND list = Control(kCombo1);
  for (int index = 0; index < config::kTransparencyChoices; ++index)
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Widen(config::TransparencyEntry(index)).c_str()));
  // 3. The picture path.
  ::SetWindowTextW(Control(kText1), config::ReadSetting(file, config::kBackPicSettings).c_str());
  // 4. The stored choice, previewed on the lock window as a choice of the user's would be.
  const int choice = config::TransparencyIndex(win::Narrow(config::ReadSetting(file, config::kFrmTransparency)));
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
  previewedChoice_ = -1;
  PreviewChoice();
  // 5-7. The three settings boxes.
  ::SendMessageW(Control(kCheck1), BM_SETCHECK, static_cast<WPARAM>(StoredCheck(file, config::kCk1)), 0);
  ::SendMessageW(Control(kCheck2), BM_SETCHECK, static_cast<WPARAM>(StoredCheck(file, config::kCk2)), 0);
  ::SendMessageW(Control(kCheck6), BM_SETCHECK, static_cast<WPARAM>(StoredCheck(file, config::kCk6)), 0);
  // The captions' boxes stand grayed, as designed; nothing reads or stores them.
  for (int id : {kCheck3, kCheck4, kCheck5}) ::SendMessageW(Control(id), BM_SETCHECK, BST_INDETERMINATE, 0);
  // 8. The lock message.
  ::SetWindowTextW(Control(kText2), config::ReadSetting(file, config::kPrompt).c_str());
}

int FrmSet::CheckValueOf(int id) const {
  switch (::SendMessageW(Control(id), BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
      return 1;
    case BST_INDETERMINATE:
      return 2;
    default:
      return 0;
  }
}

void FrmSet::ToggleCheck(int id) {
  // A click ticks a clear or grayed box and clears a ticked one; only a stored 2 shows grayed.
  const WPARAM next = CheckValueOf(id) == 1 ? BST_UNCHECKED : BST_CHECKED;
  ::SendMessageW(Control(id), BM_SETCHECK, next, 0);
}

void FrmSet::ChoosePicture() {
  // A cancelled dialog leaves the path box as it was.
  if (const auto picked = services_.dialogs.PickFile(hwnd(), kPictureFilter, win::WindowText(Control(kText1)))) {
    if (IsOpen()) ::SetWindowTextW(Control(kText1), picked->c_str());
  }
}

void FrmSet::PreviewChoice() {
  // A pick in the open list reports itself more than once (end of the pick, close of the list, change of the
  // selection) and a cancelled list reports a "change" too: the lock window hears of each new choice once.
  const auto choice = static_cast<int>(::SendMessageW(Control(kCombo1), CB_GETCURSEL, 0, 0));
  if (choice < 0 || choice == previewedChoice_) return;
  previewedChoice_ = choice;
  if (services_.previewTransparency) services_.previewTransparency(config::TransparencyAmountFor(choice));
}

void FrmSet::Save() {
  const RunRegistration outcome =
      ApplyStartWithWindows(services_.registry, CheckValueOf(kCheck1), win::Narrow(services_.exePath));
  if (const std::string_view notice = RegistrationNotice(outcome); !notice.empty()) {
    const unsigned style = MB_OK | (RegistrationFailed(outcome) ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
    services_.dialogs.ShowMessage(hwnd(), win::Widen(notice), L"提示", style);
  }
  CloseWritingValues();
}

void FrmSet::CloseWritingValues() {
  if (!IsOpen()) return;
  const auto decimal = [](int value) { return std::to_wstring(value); };
  const std::wstring message = win::Widen(OneLineMessage(win::Narrow(win::WindowText(Control(kText2)))));
  const auto choice = static_cast<int>(::SendMessageW(Control(kCombo1), CB_GETCURSEL, 0, 0));
  config::WriteSettings(services_.config, {
                                              {config::kBackPicSettings, win::WindowText(Control(kText1))},
                                              {config::kFrmTransparency, decimal(choice < 0 ? 0 : choice)},
                                              {config::kCk1, decimal(CheckValueOf(kCheck1))},
                                              {config::kCk2, decimal(CheckValueOf(kCheck2))},
                                              {config::kCk6, decimal(CheckValueOf(kCheck6))},
                                              {config::kPrompt, message},
                                          });
  Destroy();
}

void FrmSet::OnCommand(int id, int code) {
  if (IsCheckBox(id) && code == BN_CLICKED) {
    ToggleCheck(id);
  } else if (id == kCommand1 && code == BN_CLICKED) {
    ChoosePicture();
  } else if (id == kCommand2 && code == BN_CLICKED) {
    Save();
  } else if (id == kCombo1 && (code == CBN_SELCHANGE || code == CBN_CLOSEUP || code == CBN_SELENDCANCEL)) {
    PreviewChoice();
  }
}

LRESULT FrmSet::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (manners_.Handle(hwnd(), message, wParam, backdrop_, kCommand2, Control(kCheck1), handled)) return handled;
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:  // the close box keeps what was edited: every close writes the values
      CloseWritingValues();
      return 0;
    case WM_CTLCOLORSTATIC:
      // The check boxes stand on white.
      if (IsCheckBox(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)))) {
        ::SetBkColor(reinterpret_cast<HDC>(wParam), win::kWhite);
        return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
      }
      break;
    default:
      break;
  }
  return win::Window::OnMessage(message, wParam, lParam);
}

void FrmSet::OnDestroyed() {
  font_ = nullptr;
  manners_.Reset();
  previewedChoice_ = -1;
}

}  // namespace tovrek::settings
