#include "system/dialogs_win.h"

#include <commdlg.h>

#include <vector>

namespace tovrek::system {

std::wstring DialogFilter(const std::wstring& filter) {
  std::wstring result = filter;
  for (wchar_t& c : result) {
    if (c == L'|') c = L'\0';
  }
  result.push_back(L'\0');
  result.push_back(L'\0');
  return result;
}

int WinDialogs::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, unsigned style) {
  return ::MessageBoxW(owner, text.c_str(), title.c_str(), style);
}

std::wstring WinDialogs::OpenFileName(HWND owner, const std::wstring& filter) {
  Choose(owner, filter);
  return fileName_;
}

std::optional<std::wstring> WinDialogs::PickFile(HWND owner, const std::wstring& filter) {
  if (!Choose(owner, filter)) return std::nullopt;
  return fileName_;
}

bool WinDialogs::Choose(HWND owner, const std::wstring& filter) {
  const std::wstring filterList = DialogFilter(filter);
  std::vector<wchar_t> buffer(32768, L'\0');
  fileName_.copy(buffer.data(), buffer.size() - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filterList.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&dialog)) return false;
  fileName_ = buffer.data();
  return true;
}

}  // namespace tovrek::system
