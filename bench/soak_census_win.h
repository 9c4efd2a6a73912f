#pragma once
// What the soak benchmark reads of the program it drives: its GDI and USER objects (from the system, or under
// Wine from gui_census.dll loaded into it), its kernel handles, its committed private memory, and under Wine the
// resident anonymous memory of its Linux process.
#include <windows.h>

#include <psapi.h>

#include <cstdlib>
#include <string>

#include "e2e_driver_win.h"

namespace tovrek::soak {

using e2e::Check;
using e2e::WaitFor;

struct Figures {
  long gdi = -1;
  std::wstring gdiByType;  // under Wine: how many of each kind
  long user = -1;
  long kernel = -1;
  long long privateKiB = -1;
  long long rssAnonKiB = -1;  // Wine only
};

class Census {
 public:
  // Loads gui_census.dll into `process` when the system's own counts are not there (Wine).
  bool Attach(HANDLE process, const std::wstring& dll) {
    process_ = process;
    if (::GetGuiResources(process, GR_GDIOBJECTS) != 0) return true;
    const HMODULE local = ::LoadLibraryW(dll.c_str());
    if (!Check(local != nullptr, L"census library loads here: " + dll)) return false;
    const auto offsetOf = [&](const char* name) {
      return reinterpret_cast<ULONG_PTR>(::GetProcAddress(local, name)) - reinterpret_cast<ULONG_PTR>(local);
    };
    gdiOffset_ = offsetOf("CountGdiObjects");
    userOffset_ = offsetOf("CountUserObjects");
    kernelOffset_ = offsetOf("CountKernelHandles");

    const SIZE_T bytes = (dll.size() + 1) * sizeof(wchar_t);
    void* remotePath = ::VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remotePath || !::WriteProcessMemory(process, remotePath, dll.c_str(), bytes, nullptr)) return false;
    const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    RunRemote(reinterpret_cast<ULONG_PTR>(loadLibrary), remotePath);
    ::VirtualFreeEx(process, remotePath, 0, MEM_RELEASE);

    HMODULE modules[512];
    DWORD needed = 0;
    if (!::EnumProcessModules(process, modules, sizeof modules, &needed)) return false;
    for (DWORD i = 0; i < needed / sizeof(HMODULE); ++i) {
      wchar_t name[MAX_PATH] = {};
      ::GetModuleBaseNameW(process, modules[i], name, MAX_PATH);
      if (::lstrcmpiW(name, L"gui_census.dll") == 0) remoteBase_ = reinterpret_cast<ULONG_PTR>(modules[i]);
    }
    return Check(remoteBase_ != 0, L"census library loaded into the program");
  }

  Figures Take() const {
    Figures figures;
    if (remoteBase_) {
      figures.gdi = static_cast<long>(RunRemote(remoteBase_ + gdiOffset_));
      const struct {
        DWORD type;
        const wchar_t* name;
      } kinds[] = {{OBJ_DC, L"DC"},   {OBJ_MEMDC, L"memory DC"}, {OBJ_BITMAP, L"bitmap"}, {OBJ_BRUSH, L"brush"},
                   {OBJ_PEN, L"pen"}, {OBJ_FONT, L"font"},       {OBJ_REGION, L"region"}, {OBJ_PAL, L"palette"}};
      for (const auto& kind : kinds) {
        const DWORD count = RunRemote(remoteBase_ + gdiOffset_, reinterpret_cast<void*>(ULONG_PTR{kind.type}));
        figures.gdiByType +=
            std::wstring(figures.gdiByType.empty() ? L"" : L", ") + kind.name + L" " + std::to_wstring(count);
      }
      figures.user = static_cast<long>(RunRemote(remoteBase_ + userOffset_));
      figures.kernel = static_cast<long>(RunRemote(remoteBase_ + kernelOffset_));
    } else {
      figures.gdi = static_cast<long>(::GetGuiResources(process_, GR_GDIOBJECTS));
      figures.user = static_cast<long>(::GetGuiResources(process_, GR_USEROBJECTS));
      DWORD handles = 0;
      ::GetProcessHandleCount(process_, &handles);
      figures.kernel = static_cast<long>(handles);
    }
    figures.privateKiB = CommittedPrivateKiB();
    return figures;
  }

 private:
  DWORD RunRemote(ULONG_PTR start, void* argument = nullptr) const {
    const HANDLE thread = ::CreateRemoteThread(process_, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(start),
                                               argument, 0, nullptr);
    if (!thread) return static_cast<DWORD>(-1);
    ::WaitForSingleObject(thread, 60000);
    DWORD result = static_cast<DWORD>(-1);
    ::GetExitCodeThread(thread, &result);
    ::CloseHandle(thread);
    return result;
  }

  long long CommittedPrivateKiB() const {
    unsigned long long bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; ::VirtualQueryEx(process_, at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
      if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
      if (region.RegionSize == 0) break;
    }
    return static_cast<long long>(bytes / 1024);
  }

  HANDLE process_ = nullptr;
  ULONG_PTR remoteBase_ = 0;
  ULONG_PTR gdiOffset_ = 0;
  ULONG_PTR userOffset_ = 0;
  ULONG_PTR kernelOffset_ = 0;
};

// Under Wine the program is a Linux process too: its resident anonymous memory, read from /proc through
// drive Z:. The process is the one whose command line names the program's own folder.
class LinuxProcess {
 public:
  void Find(const std::wstring& folderName) {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = ::FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring name = entry.cFileName;
      if (name.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
      const std::string commandLine = ReadText(L"Z:\\proc\\" + name + L"\\cmdline");
      if (Contains(commandLine, folderName) && Contains(commandLine, L"Tovrek2010.exe"))
        status_ = L"Z:\\proc\\" + name + L"\\status";
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
  }

  long long RssAnonKiB() const {
    if (status_.empty()) return -1;
    const std::string status = ReadText(status_);
    const size_t at = status.find("RssAnon:");
    return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + 8);
  }

 private:
  static std::string ReadText(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text(8192, '\0');
    DWORD read = 0;
    ::ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    ::CloseHandle(file);
    text.resize(read);
    return text;
  }
  static bool Contains(const std::string& utf8, const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    return utf8.find(bytes) != std::string::npos;
  }

  std::wstring status_;
};

}  // namespace tovrek::soak
