#include "system/dialogs_win.h"

#include <commdlg.h>

#include <vector>

#include "win/dialog_keys.h"
#include "win/paths.h"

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
  const win::KeptFocus keptFocus;
  return ::MessageBoxW(owner, text.c_str(), title.c_str(), style);
}

std::optional<std::wstring> WinDialogs::PickFile(HWND owner, const std::wstring& filter,
                                                 const std::wstring& startPath) {
  const win::KeptFocus keptFocus;
  const std::wstring filterList = DialogFilter(filter);
  std::vector<wchar_t> buffer(32768, L'\0');
  startPath.copy(buffer.data(), buffer.size() - 1);
  // The dialog opens in the folder the path names; its name alone stays in the file-name box.
  const std::wstring folder = win::FolderOf(startPath);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filterList.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
  return std::wstring(buffer.data());
}

}  // namespace tovrek::system
