#pragma once
// The task panel's message boxes, which become the answer to a command while one is carried out: a command
// from a script must not wait for a click, and its caller reads the same words the window would have shown.
#include <windows.h>

#include <optional>
#include <string>

#include "system/services.h"

namespace tovrek::app {

class AnsweringDialogs : public system::Dialogs {
 public:
  explicit AnsweringDialogs(system::Dialogs& shown) : shown_(shown) {}

  // From now until Stop, messages are kept rather than shown, and no file dialog opens.
  void Start() {
    answering_ = true;
    told_.clear();
  }
  // Ends the answering; returns the last message kept (empty when there was none).
  std::wstring Stop() {
    answering_ = false;
    return std::move(told_);
  }

  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, unsigned style) override {
    if (!answering_) return shown_.ShowMessage(owner, text, title, style);
    told_ = text;
    return IDOK;
  }
  std::optional<std::wstring> PickFile(HWND owner, const std::wstring& filter, const std::wstring& startPath) override {
    if (answering_) return std::nullopt;
    return shown_.PickFile(owner, filter, startPath);
  }

 private:
  system::Dialogs& shown_;
  bool answering_ = false;
  std::wstring told_;
};

}  // namespace tovrek::app
