// The settings window's save: the Run value in the test prefix's own registry, the picture dialog, the message, the
// window shown again and the program ended with it open.
#include "wine/settings_window_fixture.h"

namespace tovrek {
namespace {

using namespace settings_window_tests;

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
