// The settings writer of the kill test (tests/kill/settings_kill.sh): writes "配置.ini" through the program's
// own store and settings code, over and over, alternating two known sets of values, until it is killed.
//
// Usage: settings_writer reference <folder>   writes set A to <folder>\A\配置.ini and set B to <folder>\B\配置.ini
//        settings_writer loop <folder>        writes <folder>\配置.ini: B, A, B, A ... for ever; after the first
//                                             two writes (one of them changed the file, and so removed the
//                                             temporary files left behind) it creates <folder>\writer.started
//        settings_writer settle <folder>      writes set B, then set A; exit status 0 when both were written
//
// A write of the values the file holds already leaves the file alone, so only a write that changes it
// removes temporary files left behind.
//        settings_writer rate <folder> <ms>   writes as the loop does for <ms> and prints how many writes per second
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "config/config_file.h"
#include "config/settings_keys.h"
#include "config/settings_win.h"
#include "config/win_file_store.h"

namespace {

using namespace tovrek::config;

bool WriteSet(ConfigFile& file, bool setB) {
  if (!setB) {
    return WriteSettings(file, {{kTaskHour, L"7"},
                                {kTaskMinute, L"5"},
                                {kTaskSecond, L"0"},
                                {kTaskDelayMinutes, L"30"},
                                {kClockTimeMode, L"True"},
                                {kDelayMode, L"False"},
                                {kLockPictureBoxText, L"请自定义您的图片..."},
                                {kLockTransparency, L"0"},
                                {kStartWithWindows, L"1"},
                                {kStartHidden, L"0"},
                                {kWarnBeforePowerAction, L"1"},
                                {kLockMessage, L"感谢使用Tovrek2010屏幕锁定功能..."}});
  }
  std::wstring longPrompt;
  for (int i = 0; i < 12; ++i) longPrompt += L"本机已锁定，请输入密码后继续使用。";
  return WriteSettings(file, {{kTaskHour, L"23"},
                              {kTaskMinute, L"59"},
                              {kTaskSecond, L"58"},
                              {kTaskDelayMinutes, L"299"},
                              {kClockTimeMode, L"False"},
                              {kDelayMode, L"True"},
                              {kLockPictureBoxText, L"C:\\图片\\锁屏背景图片.jpg"},
                              {kLockTransparency, L"7"},
                              {kStartWithWindows, L"0"},
                              {kStartHidden, L"1"},
                              {kWarnBeforePowerAction, L"0"},
                              {kLockMessage, longPrompt}});
}

std::wstring In(const std::wstring& folder, const std::wstring& name) { return folder + L"\\" + name; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: settings_writer reference|loop|settle|rate <folder> [ms]\n", stderr);
    return 2;
  }
  const std::wstring mode = argv[1];
  const std::wstring folder = argv[2];
  WinFileStore store;

  if (mode == L"reference") {
    ::CreateDirectoryW(In(folder, L"A").c_str(), nullptr);
    ::CreateDirectoryW(In(folder, L"B").c_str(), nullptr);
    ConfigFile a(In(In(folder, L"A"), L"配置.ini"), store);
    ConfigFile b(In(In(folder, L"B"), L"配置.ini"), store);
    return WriteSet(a, false) && WriteSet(b, true) ? 0 : 1;
  }

  ConfigFile file(In(folder, L"配置.ini"), store);
  if (mode == L"settle") return WriteSet(file, true) && WriteSet(file, false) ? 0 : 1;
  if (mode == L"rate" && argc == 4) {
    const ULONGLONG until = ::GetTickCount64() + std::wcstoul(argv[3], nullptr, 10);
    unsigned long writes = 0;
    while (::GetTickCount64() < until)
      if (WriteSet(file, writes % 2 == 1)) ++writes;
    std::printf("%.0f writes per second\n", writes * 1000.0 / std::wcstoul(argv[3], nullptr, 10));
    return 0;
  }
  if (mode != L"loop") return 2;

  bool setB = false;
  if (!WriteSet(file, true) || !WriteSet(file, false)) return 1;
  const HANDLE started =
      ::CreateFileW(In(folder, L"writer.started").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ::CloseHandle(started);
  for (;;) {
    setB = !setB;
    WriteSet(file, setB);
  }
}
