/*
 * Runs the real settings window over a real file and the real Run keys, with fake dialogs, and
 * drives it by mouse input. SetUp makes a fresh folder and clears the Run values; a test may then
 * write a file or a Run value, and must call Open before it uses a control. Clicks travel through
 * the message queue, so the helpers that click a check box or pick from the list pump until the
 * effect shows. The results are read back past the window, as file bytes and registry data.
 * TearDown closes the window before it removes what the window works on.
 */
#pragma once
// The settings window's test fixture: the window over a settings file in a fresh folder, the test prefix's Run keys
// read and set directly, and the checks the tests share.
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

namespace tovrek::settings_window_tests {

using settings::RunScope;
using settings::SettingsWindow;
using namespace testing;

constexpr wchar_t kExe[] = L"C:\\Program Files\\Tovrek 工具\\Tovrek2010.exe";
constexpr wchar_t kQuotedExe[] = L"\"C:\\Program Files\\Tovrek 工具\\Tovrek2010.exe\"";
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"TovrekShut_2010";
constexpr wchar_t kDefaultPicture[] = L"请自定义您的图片...";
constexpr wchar_t kDefaultPrompt[] = L"感谢使用Tovrek2010屏幕锁定功能...";

// The settings file holds Chinese text in this code page, so expected text must be converted
// before it is compared with file bytes.
inline std::string Gbk(std::wstring_view text) { return win::ToCodePage(text, win::kChineseCodePage); }

// ---------------------------------------------------------------------------------------------------------
// The test prefix's Run keys, read and set directly.

inline std::optional<std::wstring> RunValueIn(HKEY root) {
  HKEY key = nullptr;
  // The 64-bit view is named outright, so a 32-bit build of the tests looks at the same key as a
  // 64-bit one. PutRunValue does the same.
  if (::RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return std::nullopt;
  win::UniqueRegKey owner(key);
  DWORD type = 0, bytes = 0;
  if (::RegQueryValueExW(key, kRunValue, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
  // The size is in bytes and includes the final NUL: "ab" is stored as 6 bytes, read as 3
  // characters and returned as 2 once the NUL is taken off.
  std::wstring data(bytes / sizeof(wchar_t), L'\0');
  ::RegQueryValueExW(key, kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  // For empty data the '?' stands in, so the check fails with a message and back() is not called
  // on an empty string.
  EXPECT_EQ(L'\0', data.empty() ? L'?' : data.back()) << "stored with its final NUL";
  if (!data.empty() && data.back() == L'\0') data.pop_back();
  return data;
}

// Creates the key if it is not there yet. The size written counts one character more than the
// text, for the NUL that RunValueIn expects to find.
inline void PutRunValue(HKEY root, const std::wstring& data) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            ::RegCreateKeyExW(root, kRunKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr));
  win::UniqueRegKey owner(key);
  ::RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

// Clears both scopes, so that no test sees a value left by another. It uses a registry object of
// its own, so a refusal set on the fixture's `registry_` does not apply here.
inline void RemoveRunValues() {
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
    // The path must be set before this line, since the settings object is built from it.
    config_ = std::make_unique<config::ConfigFile>(configPath_.native(), store_);
    RemoveRunValues();
  }
  // The order matters: the window is destroyed while its settings still exist, its last messages
  // are handled, and only then are the Run values and the folder removed. A folder that cannot be
  // removed is ignored and does not fail the test.
  void TearDown() override {
    window_.reset();
    PumpUntilQuiet(50, 500);
    RemoveRunValues();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Uses EXPECT and not ASSERT because the function returns a value, which ASSERT does not allow.
  // A test that needs an open window to go on must check the handle itself.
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
  // CB_GETCURSEL answers -1 when nothing is selected.
  int Choice() const {
    return static_cast<int>(::SendMessageW(Control(SettingsWindow::kTransparencyList), CB_GETCURSEL, 0, 0));
  }

  // Replaces the whole file, in binary mode, so line ends reach the disk just as the test wrote
  // them. It goes past `store_`, so `writes` does not count it.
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
    // Waits for a change and not for a given mark, so the same helper both ticks and clears.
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
    // The dropped list is a window of its own, not part of the combo box, and its handle is needed
    // to find the item.
    ASSERT_TRUE(::GetComboBoxInfo(list, &info));
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // The item's rectangle is in the list's client coordinates, so its middle is turned into a
    // screen point. An item from (0, 32) to (100, 48) is clicked at (50, 40). The item must be in
    // the visible part of the list.
    ClickAt(ScreenPoint(info.hwndList, {(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    PumpUntilQuiet();  // every notification of the pick has arrived
  }
  void ClickCloseBox() { ClickAt(CloseBoxOf(window_->hwnd())); }

  // Declared before `config_`, which is built on it, and so destroyed after it.
  CountingStore store_;
  std::filesystem::path folder_;
  std::filesystem::path configPath_;
  std::unique_ptr<config::ConfigFile> config_;
  FakeDialogs dialogs_;
  RefusableRunRegistry registry_;
  // The choices the window asked to preview, in the order of the calls; a repeated choice is kept
  // twice.
  std::vector<int> previews_;
  std::unique_ptr<SettingsWindow> window_;
};

}  // namespace tovrek::settings_window_tests
