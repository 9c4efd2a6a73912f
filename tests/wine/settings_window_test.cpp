// The settings window SettingsWindow as a real window driven by real input: what it opens with, what every close
// writes, the Run value in the test prefix's own registry, and the transparency preview.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/win_file_store.h"
#include "settings/run_registry_win.h"
#include "settings/settings_window_win.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/text.h"
#include "wine/fakes.h"
#include "wine/file_contents.h"
#include "wine/window_checks.h"
#include "wine/real_input.h"

namespace tovrek {
namespace {

using settings::RunScope;
using settings::SettingsWindow;
using namespace testing;

constexpr wchar_t kExe[] = L"C:\\Program Files\\Tovrek 工具\\Tovrek2010.exe";
constexpr wchar_t kQuotedExe[] = L"\"C:\\Program Files\\Tovrek 工具\\Tovrek2010.exe\"";
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"TovrekShut_2010";
constexpr wchar_t kDefaultPicture[] = L"请自定义您的图片...";
constexpr wchar_t kDefaultPrompt[] = L"感谢使用Tovrek2010屏幕锁定功能...";

std::string Gbk(std::wstring_view text) { return win::ToCodePage(text, win::kChineseCodePage); }

// ---------------------------------------------------------------------------------------------------------
// The test prefix's Run keys, read and set directly.

std::optional<std::wstring> RunValueIn(HKEY root) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return std::nullopt;
  win::UniqueRegKey owner(key);
  DWORD type = 0, bytes = 0;
  if (::RegQueryValueExW(key, kRunValue, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
  std::wstring data(bytes / sizeof(wchar_t), L'\0');
  ::RegQueryValueExW(key, kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  EXPECT_EQ(L'\0', data.empty() ? L'?' : data.back()) << "stored with its final NUL";
  if (!data.empty() && data.back() == L'\0') data.pop_back();
  return data;
}

void PutRunValue(HKEY root, const std::wstring& data) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            ::RegCreateKeyExW(root, kRunKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr));
  win::UniqueRegKey owner(key);
  ::RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

void RemoveRunValues() {
  settings::WinRunRegistry registry;
  registry.DeleteRunValue(RunScope::Machine, "TovrekShut_2010");
  registry.DeleteRunValue(RunScope::CurrentUser, "TovrekShut_2010");
}

// Windows files, counting the replacements of the file.
class CountingStore : public config::FileStore {
 public:
  int writes = 0;
  config::ReadResult ReadAll(const config::FilePath& file, std::size_t maxBytes) override {
    return real_.ReadAll(file, maxBytes);
  }
  bool ReplaceAtomically(const config::FilePath& file, std::string_view bytes) override {
    ++writes;
    return real_.ReplaceAtomically(file, bytes);
  }
  bool Append(const config::FilePath& file, std::string_view bytes) override {
    ++writes;
    return real_.Append(file, bytes);
  }

 private:
  config::WinFileStore real_;
};

// The file a close writes into an empty folder, as GBK bytes.
struct Written {
  std::wstring backPic;
  int transparency, ck1, ck2, ck6;
  std::wstring prompt;
  std::string Bytes() const {
    return "[FormSet]\r\nBackPic=" + Gbk(backPic) + "\r\nFrmTransparency=" + std::to_string(transparency) +
           "\r\nCK_1=" + std::to_string(ck1) + "\r\nCK_2=" + std::to_string(ck2) + "\r\nCK_6=" + std::to_string(ck6) +
           "\r\nPrompt=" + Gbk(prompt) + "\r\n";
  }
};

class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::FreshFolder(L"tovrek-set-");
    configPath_ = folder_ / L"配置.ini";
    config_ = std::make_unique<config::ConfigFile>(configPath_.native(), store_);
    RemoveRunValues();
  }
  void TearDown() override {
    window_.reset();
    PumpUntilQuiet(50, 500);
    RemoveRunValues();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  HWND Open() {
    window_ = std::make_unique<SettingsWindow>(
        settings::SettingsServices{.config = *config_,
                                   .dialogs = dialogs_,
                                   .registry = registry_,
                                   .exePath = kExe,
                                   .background = nullptr,
                                   .icon = ::LoadIconW(nullptr, IDI_APPLICATION),
                                   .previewTransparency = [this](int choice) { previews_.push_back(choice); }});
    window_->Show();
    EXPECT_TRUE(window_->IsOpen());
    EXPECT_TRUE(BringToFront(window_->hwnd()));
    return window_->hwnd();
  }
  HWND Control(int id) const { return window_->Control(id); }
  std::wstring Text(int id) const { return win::WindowText(Control(id)); }
  int Check(int id) const { return static_cast<int>(::SendMessageW(Control(id), BM_GETCHECK, 0, 0)); }
  int Choice() const {
    return static_cast<int>(::SendMessageW(Control(SettingsWindow::kTransparencyList), CB_GETCURSEL, 0, 0));
  }

  void WriteConfig(std::wstring_view text) {
    std::ofstream out(configPath_, std::ios::binary);
    out << Gbk(text);
  }
  std::optional<std::string> ConfigBytes() const { return FileBytes(configPath_.native()); }
  bool WaitClosed() {
    return PumpUntil([this] { return !window_->IsOpen(); });
  }
  // Clicks a check box and waits for its mark to change.
  void ClickCheck(int id) {
    const int before = Check(id);
    Click(Control(id));
    EXPECT_TRUE(PumpUntil([&] { return Check(id) != before; })) << "check box " << id;
  }
  // Opens the list with a click and picks `index` with another.
  void PickFromList(int index) {
    const HWND list = Control(SettingsWindow::kTransparencyList);
    Click(list);
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(list, &info));
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    ClickAt(ScreenPoint(info.hwndList, {(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    PumpUntilQuiet();  // every notification of the pick has arrived
  }
  void ClickCloseBox() { ClickAt(CloseBoxOf(window_->hwnd())); }

  CountingStore store_;
  std::filesystem::path folder_;
  std::filesystem::path configPath_;
  std::unique_ptr<config::ConfigFile> config_;
  FakeDialogs dialogs_;
  RefusableRunRegistry registry_;
  std::vector<int> previews_;
  std::unique_ptr<SettingsWindow> window_;
};

TEST_F(SettingsWindowTest, OpensWithTheDefaultsWhereThereIsNoFile) {
  const HWND window = Open();
  EXPECT_EQ(L"软件设置", win::WindowText(window));
  EXPECT_EQ(kDefaultPicture, Text(SettingsWindow::kPictureBox));
  EXPECT_EQ(kDefaultPrompt, Text(SettingsWindow::kLockMessageBox));
  EXPECT_EQ(0, Choice());
  EXPECT_EQ(BST_CHECKED, Check(SettingsWindow::kStartWithWindowsBox));
  EXPECT_EQ(BST_UNCHECKED, Check(SettingsWindow::kStartHiddenBox));
  EXPECT_EQ(BST_CHECKED, Check(SettingsWindow::kWarningBox));
  for (int id :
       {SettingsWindow::kPictureCaption, SettingsWindow::kMessageCaption, SettingsWindow::kTransparencyCaption})
    EXPECT_EQ(BST_INDETERMINATE, Check(id)) << id;
  EXPECT_EQ(std::vector<int>{0}, previews_);  // the opening previews its choice
  EXPECT_EQ(static_cast<int>(win::SkinStyle::Other), win::SkinStyleOf(window));

  const HWND list = Control(SettingsWindow::kTransparencyList);
  ASSERT_EQ(8, ::SendMessageW(list, CB_GETCOUNT, 0, 0));
  const wchar_t* const entries[] = {L"0%", L"10%", L"20%", L"30%", L"40%", L"50%", L"60%", L"70%"};
  for (int i = 0; i < 8; ++i) {
    wchar_t entry[16]{};
    ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entries[i], entry);
  }
  EXPECT_EQ(CBS_DROPDOWNLIST, ::GetWindowLongPtrW(list, GWL_STYLE) & 3);
  EXPECT_TRUE(::GetWindowLongPtrW(Control(SettingsWindow::kLockMessageBox), GWL_STYLE) & ES_MULTILINE);
  EXPECT_FALSE(::GetWindowLongPtrW(Control(SettingsWindow::kPictureBox), GWL_STYLE) & ES_MULTILINE);
}

TEST_F(SettingsWindowTest, WindowAndControlsStandWhereTheyBelong) {
  const HWND window = Open();
  ExpectFixedCentredWindow(window, 5685, 2835);
  const UINT dpi = win::DpiOf(window);

  struct Row {
    int id;
    const wchar_t* caption;  // null: not checked (text boxes and the list)
    win::Place place;
  };
  const Row rows[] = {
      {SettingsWindow::kStartWithWindowsBox, L"开机自启动", {240, 120, 1215, 255}},
      {SettingsWindow::kStartHiddenBox, L"启动后最小化到托盘", {240, 480, 2295, 255}},
      {SettingsWindow::kWarningBox, L"启用倒计时30秒提醒", {240, 840, 1950, 255}},
      {SettingsWindow::kPictureCaption, L"屏幕锁定时背景图像", {240, 1200, 1950, 255}},
      {SettingsWindow::kPictureBox, nullptr, {2400, 1200, 2295, 270}},
      {SettingsWindow::kBrowseButton, L"...", {4800, 1200, 750, 280}},
      {SettingsWindow::kMessageCaption, L"屏幕锁定时的留言", {240, 1680, 1800, 255}},
      {SettingsWindow::kLockMessageBox, nullptr, {2400, 1680, 3135, 615}},
      {SettingsWindow::kTransparencyCaption, L"屏幕锁定时的界面透明度", {240, 2400, 2295, 255}},
      {SettingsWindow::kTransparencyList, nullptr, {2640, 2400, 975, 0}},  // a drop-down list takes its font's height
      {SettingsWindow::kSaveButton, L"保存设置", {4080, 2400, 1455, 375}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const HWND control = Control(row.id);
    ASSERT_NE(nullptr, control);
    if (row.caption) {
      EXPECT_EQ(row.caption, win::WindowText(control));
    }
    ExpectStandsAt(control, PixelRect(row.place, dpi), {.bottom = row.place.height != 0});
  }
  EXPECT_EQ(BS_DEFPUSHBUTTON, ::GetWindowLongPtrW(Control(SettingsWindow::kSaveButton), GWL_STYLE) & BS_TYPEMASK);

  // The check boxes stand on white.
  win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  const auto brush = ::SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                                    reinterpret_cast<LPARAM>(Control(SettingsWindow::kStartHiddenBox)));
  EXPECT_EQ(reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH)), brush);
  EXPECT_EQ(win::kWhite, ::GetBkColor(dc.get()));
}

TEST_F(SettingsWindowTest, OpensWithTheStoredValuesAndTheKeysDefaultsForWhatDoesNotConvert) {
  struct Row {
    const wchar_t* file;
    const wchar_t* picture;
    int choice, ck1, ck2, ck6;
    const wchar_t* prompt;
  };
  const Row rows[] = {
      {L"[FormSet]\r\nBackPic=D:\\图片\\背景 "
       L"1.jpg\r\nFrmTransparency=5\r\nCK_1=0\r\nCK_2=1\r\nCK_6=2\r\nPrompt=请勿打扰\r\n",
       L"D:\\图片\\背景 1.jpg", 5, 0, 1, 2, L"请勿打扰"},
      {L"[formset]\r\nfrmtransparency=7\r\nck_1=2\r\n", kDefaultPicture, 7, 2, 0, 1, kDefaultPrompt},
      {L"[FormSet]\r\nBackPic=\r\nFrmTransparency=8\r\nCK_1=3\r\nCK_2=-1\r\nCK_6=x\r\nPrompt=\r\n", L"", 0, 1, 0, 1,
       L""},
      {L"[FormSet]\r\nFrmTransparency=abc\r\nCK_1=1.0\r\nCK_2=99999\r\nCK_6=\r\n", kDefaultPicture, 0, 1, 0, 1,
       kDefaultPrompt},
      {L"[FormSet]\r\nFrmTransparency=-3\r\n", kDefaultPicture, 0, 1, 0, 1, kDefaultPrompt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    WriteConfig(row.file);
    previews_.clear();
    Open();
    EXPECT_EQ(row.picture, Text(SettingsWindow::kPictureBox));
    EXPECT_EQ(row.choice, Choice());
    EXPECT_EQ(row.ck1, Check(SettingsWindow::kStartWithWindowsBox));
    EXPECT_EQ(row.ck2, Check(SettingsWindow::kStartHiddenBox));
    EXPECT_EQ(row.ck6, Check(SettingsWindow::kWarningBox));
    EXPECT_EQ(row.prompt, Text(SettingsWindow::kLockMessageBox));
    EXPECT_EQ(std::vector<int>{row.choice}, previews_);
    window_.reset();
  }
}

TEST_F(SettingsWindowTest, EveryCloseWritesTheSixValuesInOrderInOneWrite) {
  enum class Way { CloseBox, SaveButton, EnterKey, EscapeKey };
  struct Row {
    const char* name;
    Way way;
  };
  const Row rows[] = {{"close box", Way::CloseBox},
                      {"保存设置", Way::SaveButton},
                      {"Enter", Way::EnterKey},
                      {"Escape", Way::EscapeKey}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(configPath_);
    store_.writes = 0;
    Open();
    ClickCheck(SettingsWindow::kStartHiddenBox);  // 0 -> 1
    switch (row.way) {
      case Way::CloseBox:
        ClickCloseBox();
        break;
      case Way::SaveButton:
        Click(Control(SettingsWindow::kSaveButton));
        break;
      case Way::EnterKey:
        PressKey(VK_RETURN);  // the focus is on the check box: Enter presses the default button
        break;
      case Way::EscapeKey:
        PressKey(VK_ESCAPE);  // as the close box
        break;
    }
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(1, store_.writes);
    EXPECT_EQ((Written{kDefaultPicture, 0, 1, 1, 1, kDefaultPrompt}.Bytes()), ConfigBytes());
    EXPECT_FALSE(::IsWindow(Control(SettingsWindow::kStartWithWindowsBox)));
  }
}

TEST_F(SettingsWindowTest, ACloseReplacesTheKeysInPlaceAndLeavesTheRestOfTheFile) {
  const std::wstring before =
      L"[ShtuTime]\r\nDtHh=7\r\n[FormSet]\r\nCK_6=2\r\nPrompt=旧的第一行\r\n旧的第二行\r\nBackPic=C:\\a.jpg\r\n"
      L"[TimeStyle]\r\nOpt1=True\r\n";
  WriteConfig(before);
  Open();
  // A message stored with a line break by an earlier version opens with its first line.
  EXPECT_EQ(L"旧的第一行", Text(SettingsWindow::kLockMessageBox));
  EXPECT_EQ(2, Check(SettingsWindow::kWarningBox));
  ClickCloseBox();
  ASSERT_TRUE(WaitClosed());
  const std::wstring after =
      L"[ShtuTime]\r\nDtHh=7\r\n[FormSet]\r\nCK_6=2\r\nPrompt=旧的第一行\r\n旧的第二行\r\nBackPic=C:\\a.jpg\r\n"
      L"FrmTransparency=0\r\nCK_1=1\r\nCK_2=0\r\n[TimeStyle]\r\nOpt1=True\r\n";
  EXPECT_EQ(Gbk(after), ConfigBytes());
}

TEST_F(SettingsWindowTest, RealClicksChangeTheBoxesAndPreviewEachPickOnce) {
  WriteConfig(L"[FormSet]\r\nCK_6=2\r\n");
  Open();
  ClickCheck(SettingsWindow::kStartWithWindowsBox);
  EXPECT_EQ(BST_UNCHECKED, Check(SettingsWindow::kStartWithWindowsBox));
  ClickCheck(SettingsWindow::kStartWithWindowsBox);
  EXPECT_EQ(BST_CHECKED, Check(SettingsWindow::kStartWithWindowsBox));
  ClickCheck(SettingsWindow::kStartHiddenBox);
  EXPECT_EQ(BST_CHECKED, Check(SettingsWindow::kStartHiddenBox));
  ClickCheck(SettingsWindow::kWarningBox);  // a grayed box is ticked by a click, never grayed again
  EXPECT_EQ(BST_CHECKED, Check(SettingsWindow::kWarningBox));
  ClickCheck(SettingsWindow::kPictureCaption);  // the captions' boxes change their own mark only
  EXPECT_EQ(BST_CHECKED, Check(SettingsWindow::kPictureCaption));

  ASSERT_EQ(std::vector<int>{0}, previews_);
  PickFromList(3);
  EXPECT_EQ(3, Choice());
  EXPECT_EQ((std::vector<int>{0, 3}), previews_);
  PickFromList(3);  // the same choice again: the lock window already shows it
  EXPECT_EQ((std::vector<int>{0, 3}), previews_);
  PickFromList(7);
  EXPECT_EQ((std::vector<int>{0, 3, 7}), previews_);

  ClickCloseBox();
  ASSERT_TRUE(WaitClosed());
  // CK_6 keeps its line in place; the other five follow in their order.
  EXPECT_EQ(Gbk(std::wstring(L"[FormSet]\r\nCK_6=1\r\nBackPic=") + kDefaultPicture +
                L"\r\nFrmTransparency=7\r\nCK_1=1\r\nCK_2=1\r\nPrompt=" + kDefaultPrompt + L"\r\n"),
            ConfigBytes());
  EXPECT_EQ(std::nullopt, RunValueIn(HKEY_LOCAL_MACHINE)) << "only 保存设置 touches the Run value";
}

TEST_F(SettingsWindowTest, KeysMoveTheListAndTheBoxes) {
  Open();
  ::SetFocus(Control(SettingsWindow::kTransparencyList));
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return Choice() == 2; }));
  PumpUntilQuiet();
  EXPECT_EQ((std::vector<int>{0, 1, 2}), previews_);

  // Tab from the list reaches "保存设置", Shift+Tab walks back; Space on a box ticks or clears it.
  ::SetFocus(Control(SettingsWindow::kStartHiddenBox));
  PressKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return Check(SettingsWindow::kStartHiddenBox) == BST_CHECKED; }));
  PressKey(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Control(SettingsWindow::kWarningBox); }));
  PressKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return Check(SettingsWindow::kWarningBox) == BST_UNCHECKED; }));
}

TEST_F(SettingsWindowTest, SaveSetsTheRunValueInTheRegistry) {
  const std::wstring notice = L"已为当前用户设置开机自启动（写入全局启动项需要管理员权限）。";
  struct Row {
    const char* name;
    const wchar_t* ck1;
    bool refuseMachine, refuseUser;
    const wchar_t* machineBefore;  // null: no value
    const wchar_t* userBefore;
    const wchar_t* machineAfter;
    const wchar_t* userAfter;
    unsigned messageStyle;  // 0: no message
  };
  const Row rows[] = {
      {"ticked", L"1", false, false, nullptr, nullptr, kQuotedExe, nullptr, 0},
      {"ticked over old values", L"1", false, false, L"C:\\old\\x.exe", L"C:\\old\\x.exe", kQuotedExe, nullptr, 0},
      {"ticked, machine refused", L"1", true, false, nullptr, nullptr, nullptr, kQuotedExe, MB_OK | MB_ICONINFORMATION},
      {"ticked, both refused", L"1", true, true, nullptr, nullptr, nullptr, nullptr, MB_OK | MB_ICONEXCLAMATION},
      {"clear", L"0", false, false, kQuotedExe, kQuotedExe, nullptr, nullptr, 0},
      {"clear, nothing there", L"0", false, false, nullptr, nullptr, nullptr, nullptr, 0},
      {"clear, machine refused", L"0", true, false, kQuotedExe, kQuotedExe, kQuotedExe, nullptr,
       MB_OK | MB_ICONEXCLAMATION},
      {"grayed", L"2", false, false, L"C:\\old\\x.exe", kQuotedExe, L"C:\\old\\x.exe", kQuotedExe, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RemoveRunValues();
    if (row.machineBefore) PutRunValue(HKEY_LOCAL_MACHINE, row.machineBefore);
    if (row.userBefore) PutRunValue(HKEY_CURRENT_USER, row.userBefore);
    registry_.refuseMachine = row.refuseMachine;
    registry_.refuseUser = row.refuseUser;
    dialogs_.messages.clear();
    WriteConfig(std::wstring(L"[FormSet]\r\nCK_1=") + row.ck1 + L"\r\n");

    Open();
    const HWND settingsWindow = window_->hwnd();
    Click(Control(SettingsWindow::kSaveButton));
    ASSERT_TRUE(WaitClosed());

    const auto expectValue = [](const wchar_t* expected, const std::optional<std::wstring>& actual) {
      if (expected) {
        EXPECT_EQ(std::optional<std::wstring>(expected), actual);
      } else {
        EXPECT_EQ(std::nullopt, actual);
      }
    };
    expectValue(row.machineAfter, RunValueIn(HKEY_LOCAL_MACHINE));
    expectValue(row.userAfter, RunValueIn(HKEY_CURRENT_USER));
    if (row.messageStyle) {
      ASSERT_EQ(1u, dialogs_.messages.size());
      EXPECT_EQ(row.messageStyle, dialogs_.messages[0].style);
      EXPECT_EQ(L"提示", dialogs_.messages[0].title);
      // The notice is shown over the settings window, before it closes.
      EXPECT_EQ(settingsWindow, dialogs_.messages[0].owner);
      if (row.refuseMachine && !row.refuseUser && row.ck1[0] == L'1') {
        EXPECT_EQ(notice, dialogs_.messages[0].text);
      }
    } else {
      EXPECT_TRUE(dialogs_.messages.empty());
    }
    // The box's value is written as it stands.
    EXPECT_NE(std::string::npos, ConfigBytes().value_or("").find("CK_1=" + win::Narrow(row.ck1) + "\r\n"));
  }
}

TEST_F(SettingsWindowTest, ACancelledPictureDialogKeepsThePath) {
  WriteConfig(L"[FormSet]\r\nBackPic=D:\\旧图.jpg\r\n");
  Open();
  Click(Control(SettingsWindow::kBrowseButton));  // cancelled: the fake has no answer
  ASSERT_TRUE(PumpUntil([&] { return dialogs_.filters.size() == 1; }));
  EXPECT_EQ(L"图片(*.jpg)|*.jpg", dialogs_.filters[0]);
  EXPECT_EQ(L"D:\\旧图.jpg", Text(SettingsWindow::kPictureBox));

  dialogs_.pickedFiles.push_back(std::wstring(L"E:\\新 图\\海边.jpg"));
  Click(Control(SettingsWindow::kBrowseButton));
  ASSERT_TRUE(PumpUntil([&] { return Text(SettingsWindow::kPictureBox) == L"E:\\新 图\\海边.jpg"; }));
  Click(Control(SettingsWindow::kBrowseButton));  // cancelled again: the chosen picture stays
  ASSERT_TRUE(PumpUntil([&] { return dialogs_.filters.size() == 3; }));
  EXPECT_EQ(L"E:\\新 图\\海边.jpg", Text(SettingsWindow::kPictureBox));
  // None of these pictures exists: the dialog starts with an empty file name each time.
  EXPECT_EQ((std::vector<std::wstring>{L"", L"", L""}), dialogs_.startPaths);
  ClickCloseBox();
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ((Written{L"E:\\新 图\\海边.jpg", 0, 1, 0, 1, kDefaultPrompt}.Bytes()), ConfigBytes());
}

// The dialog starts from the stored picture only when that file exists; the invitation, a missing file or a folder
// leave the file name empty.
TEST_F(SettingsWindowTest, ThePictureDialogStartsFromTheStoredPictureOnlyWhenItExists) {
  const std::filesystem::path picture = folder_ / L"海边 1.jpg";
  std::ofstream(picture, std::ios::binary) << "not really a picture";
  const struct {
    std::wstring stored;  // empty: no BackPic
    std::wstring start;
  } rows[] = {
      {L"", L""},
      {kDefaultPicture, L""},
      {(folder_ / L"不在这里.jpg").native(), L""},
      {folder_.native(), L""},
      {picture.native(), picture.native()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(win::Narrow(row.stored));
    WriteConfig(row.stored.empty() ? L"" : L"[FormSet]\r\nBackPic=" + row.stored + L"\r\n");
    dialogs_.startPaths.clear();
    Open();
    Click(Control(SettingsWindow::kBrowseButton));  // cancelled
    ASSERT_TRUE(PumpUntil([&] { return dialogs_.startPaths.size() == 1; }));
    EXPECT_EQ(row.start, dialogs_.startPaths[0]);
    ClickCloseBox();
    ASSERT_TRUE(WaitClosed());
  }
}

TEST_F(SettingsWindowTest, ALineBrokenMessageIsStoredOnOneLineWhole) {
  Open();
  const HWND message = Control(SettingsWindow::kLockMessageBox);
  Click(message);
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == message; }));
  ::SendMessageW(message, EM_SETSEL, 0, -1);
  TypeText(L"第一行");
  PressKey(VK_RETURN);  // a new line in the message box, not the default button
  TypeText(L"第二行");
  ASSERT_TRUE(PumpUntil([&] { return Text(SettingsWindow::kLockMessageBox) == L"第一行\r\n第二行"; }));
  EXPECT_TRUE(window_->IsOpen());
  Click(Control(SettingsWindow::kSaveButton));
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ((Written{kDefaultPicture, 0, 1, 0, 1, L"第一行 第二行"}.Bytes()), ConfigBytes());

  Open();
  EXPECT_EQ(L"第一行 第二行", Text(SettingsWindow::kLockMessageBox));
}

TEST_F(SettingsWindowTest, ShowingAnOpenWindowShowsTheSameOneWithItsEdits) {
  const HWND window = Open();
  ::SetWindowTextW(Control(SettingsWindow::kPictureBox), L"F:\\编辑中.jpg");
  WriteConfig(L"[FormSet]\r\nBackPic=G:\\文件里的.jpg\r\nFrmTransparency=4\r\n");
  ::ShowWindow(window, SW_HIDE);
  window_->Show();
  EXPECT_EQ(window, window_->hwnd());
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(L"F:\\编辑中.jpg", Text(SettingsWindow::kPictureBox));
  EXPECT_EQ(std::vector<int>{0}, previews_) << "not loaded again";

  ::SendMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_FALSE(window_->IsOpen());
  window_->Show();  // closed: loads afresh from the file the close wrote
  EXPECT_EQ(L"F:\\编辑中.jpg", Text(SettingsWindow::kPictureBox));
  EXPECT_EQ(0, Choice());
  EXPECT_EQ((std::vector<int>{0, 0}), previews_);
}

TEST_F(SettingsWindowTest, EndingTheProgramWithTheWindowOpenWritesNothing) {
  PutRunValue(HKEY_LOCAL_MACHINE, L"C:\\old\\x.exe");
  Open();
  ClickCheck(SettingsWindow::kStartHiddenBox);
  ClickCheck(SettingsWindow::kStartWithWindowsBox);
  window_.reset();
  EXPECT_EQ(std::nullopt, ConfigBytes());
  EXPECT_EQ(0, store_.writes);
  EXPECT_EQ(std::optional<std::wstring>(L"C:\\old\\x.exe"), RunValueIn(HKEY_LOCAL_MACHINE));
}

}  // namespace
}  // namespace tovrek
