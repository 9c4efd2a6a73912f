#pragma once
// Message boxes and the file-open dialog through the real system.
#include "system/services.h"

namespace tovrek::system {

class WinDialogs : public Dialogs {
 public:
  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, unsigned style) override;
  // The dialog keeps its file name between uses: after a cancel the earlier name (or nothing) comes back.
  std::wstring OpenFileName(HWND owner, const std::wstring& filter) override;
  // The same dialog, which also remembers a chosen file for the next use; nothing after a cancel.
  std::optional<std::wstring> PickFile(HWND owner, const std::wstring& filter) override;

  const std::wstring& FileName() const noexcept { return fileName_; }

 private:
  // Shows the dialog; true when the user chose a file, which is then in fileName_.
  bool Choose(HWND owner, const std::wstring& filter);
  std::wstring fileName_;
};

// "描述|*.ext|..." as the file dialog wants it: each '|' becomes a NUL, and the list ends in two NULs.
std::wstring DialogFilter(const std::wstring& filter);

}  // namespace tovrek::system
