#include "settings/run_registry_win.h"

#include <windows.h>

#include <string>

#include "win/text.h"
#include "win/unique_handle.h"

namespace tovrek::settings {
namespace {

constexpr REGSAM kView = KEY_WOW64_64KEY;

HKEY Root(RunScope scope) { return scope == RunScope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

long OpenRunKey(RunScope scope, REGSAM access, win::UniqueRegKey& key) {
  const LSTATUS status = ::RegOpenKeyExW(Root(scope), win::Widen(kRunKeyPath).c_str(), 0, access | kView, key.put());
  if (status != ERROR_SUCCESS) key.release();  // a failed call may leave anything there: nothing to close
  return status;
}

}  // namespace

long WinRunRegistry::SetRunValue(RunScope scope, std::string_view name, std::string_view commandLine) {
  win::UniqueRegKey key;
  const LSTATUS status = ::RegCreateKeyExW(Root(scope), win::Widen(kRunKeyPath).c_str(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | kView, nullptr, key.put(), nullptr);
  if (status != ERROR_SUCCESS) {
    key.release();  // a failed call may leave anything there: nothing to close
    return status;
  }
  const std::wstring data = win::Widen(commandLine);
  const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));  // with the final NUL
  return ::RegSetValueExW(key.get(), win::Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          bytes);
}

long WinRunRegistry::DeleteRunValue(RunScope scope, std::string_view name) {
  const std::wstring valueName = win::Widen(name);
  {
    win::UniqueRegKey readable;
    if (const long status = OpenRunKey(scope, KEY_QUERY_VALUE, readable); status != ERROR_SUCCESS) return status;
    const LSTATUS found = ::RegQueryValueExW(readable.get(), valueName.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (found != ERROR_SUCCESS) return found;
  }
  win::UniqueRegKey writable;
  if (const long status = OpenRunKey(scope, KEY_SET_VALUE, writable); status != ERROR_SUCCESS) return status;
  return ::RegDeleteValueW(writable.get(), valueName.c_str());
}

}  // namespace tovrek::settings
