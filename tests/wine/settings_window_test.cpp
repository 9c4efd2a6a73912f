// The settings window SettingsWindow as a real window driven by real input: what it opens with, what every close
// writes, real clicks and keys.
#include "wine/settings_window_fixture.h"

namespace tovrek {
namespace {

using namespace settings_window_tests;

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

}  // namespace
}  // namespace tovrek
