#pragma once
// The settings window "软件设置": start with Windows, start hidden, the 30-second warning, and the
// lock window's picture, message and transparency (previewed at once on the lock window), and whether a task
// may wake the machine. Every close writes its six values to the configuration file in one write (and the wake
// box's, once it is ticked or stored); "保存设置" first registers or unregisters the program at logon.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "config/config_file.h"
#include "settings/start_with_windows.h"
#include "system/services.h"
#include "win/controls.h"
#include "win/dialog_keys.h"
#include "win/layout.h"
#include "win/unique_handle.h"
#include "win/window.h"

namespace tovrek::settings {

struct SettingsServices {
  config::ConfigFile& config;
  system::Dialogs& dialogs;  // the notices of "保存设置" and the picture's file dialog
  RunRegistry& registry;
  std::wstring exePath;          // the running executable's full path, for the Run value
  HBITMAP background = nullptr;  // shared, not owned
  HICON icon = nullptr;          // shared, not owned
  // Previews a choice of the transparency list (0 to 7) on the lock window, loading it hidden when needed.
  // Called once when the window opens and once for each change of the list's choice.
  std::function<void(int choice)> previewTransparency;
  // The values have been written (every close): whoever reads them may read them again. None: nobody.
  std::function<void()> written;
};

class SettingsWindow : public win::Window {
 public:
  static constexpr wchar_t kClassName[] = L"Tovrek2010.FrmSet";
  static constexpr wchar_t kCaption[] = L"软件设置";
  static constexpr int kWidthTwips = 5685;
  static constexpr int kHeightTwips = 2835;

  static constexpr int kStartWithWindowsBox = 101;  // "开机自启动"          CK_1
  static constexpr int kStartHiddenBox = 102;       // "启动后最小化到托盘"  CK_2
  static constexpr int kPictureCaption = 103;       // caption of the picture path
  static constexpr int kMessageCaption = 104;       // caption of the message
  static constexpr int kTransparencyCaption = 105;  // caption of the transparency list
  static constexpr int kWarningBox = 106;           // "启用倒计时30秒提醒"  CK_6
  static constexpr int kWakeBox = 107;              // "唤醒计算机执行任务"  WakeForTask
  static constexpr int kPictureBox = 111;           // picture path          BackPic
  static constexpr int kLockMessageBox = 112;       // lock message          Prompt
  static constexpr int kTransparencyList = 121;     // transparency "0%".."70%"  FrmTransparency
  static constexpr int kBrowseButton = 131;         // "..."
  static constexpr int kSaveButton = 132;           // "保存设置"

  // The wake box's place (twips): right of the warning's box on its row, in line with the text boxes below.
  static constexpr win::Place kWakeBoxPlace{2400, 840, 2040, 255};

  static constexpr wchar_t kPictureFilter[] = L"图片(*.jpg)|*.jpg";

  explicit SettingsWindow(SettingsServices services);
  // Closes nothing and writes nothing: a program that ends with the window open leaves the file alone.
  ~SettingsWindow() override;

  // Loads the window from the configuration file (read afresh) and shows it; a window that is open is only
  // shown again and brought to the front, its edits kept.
  void Show();

  HWND Control(int id) const { return ::GetDlgItem(hwnd(), id); }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  // The close box keeps what was edited: every close writes the values.
  void OnClose() override { CloseWritingValues(); }
  void OnDestroyed() override;

 private:
  void CreateControls();
  void Load();
  void ToggleCheck(int id);
  void ChoosePicture();
  void PreviewChoice();
  void Save();
  void CloseWritingValues();
  int CheckValueOf(int id) const;

  SettingsServices services_;
  win::Backdrop backdrop_;
  HFONT font_ = nullptr;
  win::DialogManners manners_;
  int previewedChoice_ = -1;  // the list entry the lock window shows; a preview runs only for a new one
};

}  // namespace tovrek::settings
