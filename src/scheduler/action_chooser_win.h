#pragma once
// The task panel's action: the entry of the action list the user chooses, with its program path, address or
// reminder text. The keys only browse the closed list; the choice is made when the user settles on an entry or
// picks one in the dropped list, and its chooser or prompt then opens once.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "system/services.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {

class ActionChooser {
 public:
  // The host posts this to itself for the chooser; see OnDeferredMessage.
  static constexpr UINT kChooseActionMessage = WM_APP + 0x20;
  // The modal input prompt: the text on "确定" (even empty), nothing on "关闭".
  using Prompt = std::function<std::optional<std::wstring>(HWND owner, const std::wstring& caption)>;

  // `dialogs` picks a program, `prompt` asks for an address or a reminder text; both outlive the chooser.
  ActionChooser(system::Dialogs& dialogs, const Prompt& prompt) : dialogs_(dialogs), prompt_(prompt) {}
  ActionChooser(const ActionChooser&) = delete;
  ActionChooser& operator=(const ActionChooser&) = delete;

  // The window that owns the dialogs and takes the posted choice.
  void SetHost(HWND host) { host_ = host; }
  // The action list, once the panel has made it: the chooser watches it for the user settling on an entry.
  void Attach(HWND list);

  // A notification of the action list (CBN_...).
  void OnListNotice(int code);
  // For the host's window procedure: true for the chooser's own posted message.
  bool OnDeferredMessage(UINT message);

  // The action list's entry was browsed to with the keys and is not chosen yet.
  bool Browsing() const { return browsing_; }
  // The user settled on the browsed entry (Enter, or the focus moved on): it is chosen, once, after the
  // current message.
  void SettleChoice();
  // "执行" was pressed: an entry still being settled is chosen now. False while a choice's own dialog is open,
  // when the press is to be ignored.
  bool ChooseBeforeArming();

  // The action list's entry (the first action before the list is made); nothing when none is selected.
  std::optional<system::TaskAction> SelectedAction() const;
  // `action` is chosen, with its argument when one was given (none: the earlier one stays).
  void Take(system::TaskAction action, std::optional<std::wstring> argument);
  // The first action, chosen as the user's choice would be (a power action: nothing to ask).
  void TakeFirst();
  // The chosen action's program path, address or reminder text.
  const std::wstring& Argument() const { return argument_; }
  // A program or an address task needs its argument: false, after telling the user, for one that would do
  // nothing when its time comes.
  bool ArgumentReady();

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR object);
  void RequestChoice();
  void Choose();

  system::Dialogs& dialogs_;
  const Prompt& prompt_;
  HWND host_ = nullptr;
  HWND list_ = nullptr;
  bool choicePending_ = false;                      // a choice is posted to run
  bool browsing_ = false;                           // see Browsing()
  bool choosing_ = false;                           // a choice's dialog is open
  std::optional<system::TaskAction> chosenAction_;  // the entry chosen last
  std::wstring programPath_;                        // the program chosen last, where the program chooser starts
  std::wstring argument_;
};

}  // namespace tovrek::scheduler
