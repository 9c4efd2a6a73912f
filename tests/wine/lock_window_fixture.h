#pragma once
// The lock window's test fixture: a LockWindow over a main-window stand-in, its settings file in a fresh folder,
// a stand-in task manager, and the small checks its tests share.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "config/win_file_store.h"
#include "lock/keyboard_filter_win.h"
#include "config/transparency_choice.h"
#include "lock/transparency.h"
#include "lock/lock_window_win.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/skin.h"
#include "win/unique_handle.h"
#include "win/window_dc.h"
#include "wine/fakes.h"
#include "wine/window_checks.h"
#include "wine/real_input.h"

namespace tovrek::lock_tests {

using lock::LockWindow;
using testing::PumpPending;
using testing::PumpUntil;
using testing::Settle;

// Writes a solid-colour 8 x 8 bitmap file (the picture decoder goes by the content, not the name).
inline void WritePicture(const std::filesystem::path& path, COLORREF colour) {
  constexpr int kSide = 8;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = kSide;
  info.biHeight = kSide;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  const DWORD pixelBytes = kSide * kSide * 4;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + pixelBytes;
  std::vector<DWORD> pixels(kSide * kSide, (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(pixels.data()), pixelBytes);
}

// True when a second open for reading (sharing reading and writing) is refused as a sharing violation.
inline bool OpenForReadingRefused(const std::filesystem::path& path) {
  win::UniqueFile second(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !second && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

inline bool TimerRunning(HWND window, UINT_PTR id, UINT intervalMs) {
  // Setting a running timer again replaces it; killing reports whether it ran. Re-arm it after looking.
  const bool running = ::KillTimer(window, id) != FALSE;
  if (running) ::SetTimer(window, id, intervalMs, nullptr);
  return running;
}

// True when `window` lies above `other` in the z-order.
inline bool IsAbove(HWND window, HWND other) {
  for (HWND below = ::GetWindow(window, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT))
    if (below == other) return true;
  return false;
}

inline std::wstring ClassName(HWND window) {
  wchar_t name[64]{};
  ::GetClassNameW(window, name, 64);
  return name;
}

class LockWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::FreshFolder(L"tovrek-lock-");
    config_ = std::make_unique<config::ConfigFile>((folder_ / L"配置.ini").native(), store_);
    taskManager_ = folder_ / L"taskmgr.exe";
    std::ofstream(taskManager_, std::ios::binary) << "MZ stand-in";
    // No system menu: a lone Alt that the keys of a test leave over would open it in a modal loop.
    main_ = ::CreateWindowExW(0, L"STATIC", L"main stand-in", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, 300, 200,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    services_ = std::make_unique<lock::LockServices>(lock::LockServices{.config = *config_,
                                                                        .dialogs = dialogs_,
                                                                        .appFolder = folder_.native(),
                                                                        .taskManagerPath = taskManager_.native(),
                                                                        .hideMainWindow =
                                                                            [this] {
                                                                              ++hides_;
                                                                              ::ShowWindow(main_, SW_HIDE);
                                                                            },
                                                                        .showMainWindow =
                                                                            [this] {
                                                                              ++shows_;
                                                                              ::ShowWindow(main_, SW_SHOW);
                                                                            }});
    window_ = std::make_unique<LockWindow>(*services_);
  }

  void TearDown() override {
    window_.reset();
    testing::ReleaseModifiers();
    Settle();
    ::DestroyWindow(main_);
    testing::PumpPending();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void WriteSetting(const config::SettingKey& key, const std::wstring& value) {
    ASSERT_TRUE(config::WriteSettings(*config_, {{key, value}}));
  }
  HWND Control(int id) const { return window_->Control(id); }
  std::wstring Text(int id) const { return win::WindowText(Control(id)); }
  bool Visible(int id) const { return ::IsWindowVisible(Control(id)) != FALSE; }

  // Opens the window and waits until it has the keyboard focus in its password box.
  void OpenAndFocus() {
    window_->Open();
    ASSERT_TRUE(window_->IsLoaded());
    ASSERT_TRUE(PumpUntil([this] { return ::GetFocus() == Control(LockWindow::kPasswordBox); }));
  }
  // Types `password` into the box and presses Enter, with real keys.
  void TypeAndEnter(const std::wstring& password) {
    testing::TypeKeys(password);
    testing::PressChord({VK_RETURN});
    ASSERT_TRUE(Settle());
  }
  void LockWith(const std::wstring& password) {
    TypeAndEnter(password);
    ASSERT_TRUE(window_->IsLocked());
  }

  config::WinFileStore store_;
  std::filesystem::path folder_;
  std::filesystem::path taskManager_;
  std::unique_ptr<config::ConfigFile> config_;
  testing::FakeDialogs dialogs_;
  HWND main_ = nullptr;
  int hides_ = 0;
  int shows_ = 0;
  std::unique_ptr<lock::LockServices> services_;
  std::unique_ptr<LockWindow> window_;
};

}  // namespace tovrek::lock_tests
