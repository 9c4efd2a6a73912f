#pragma once
// Message boxes and the file-open dialog through the real system.
#include "system/services.h"

namespace tovrek::system {

class WinDialogs : public Dialogs {
 public:
  // Both give the focus back to the owner's control when they close.
  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, unsigned style) override;
  std::optional<std::wstring> PickFile(HWND owner, const std::wstring& filter, const std::wstring& startPath) override;
};

// "描述|*.ext|..." as the file dialog wants it: each '|' becomes a NUL, and the list ends in two NULs.
std::wstring DialogFilter(const std::wstring& filter);

}  // namespace tovrek::system
