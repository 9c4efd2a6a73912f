#include "scheduler/action_chooser_win.h"

#include <commctrl.h>

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

constexpr UINT_PTR kActionListHookId = 0xAC71;

}  // namespace

// The action list tells the chooser when the user settles on an entry browsed with the keys: Enter, or the focus
// moving on to another control of the window. Enter goes to the default button as usual when nothing is to be
// settled.
LRESULT CALLBACK ActionChooser::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR object) {
  auto* self = reinterpret_cast<ActionChooser*>(object);
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && self->Browsing())
        return ::DefSubclassProc(list, message, wParam, lParam) | DLGC_WANTMESSAGE;
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && self->Browsing()) {
        self->SettleChoice();
        return 0;
      }
      break;
    case WM_KILLFOCUS: {
      // Not when the focus leaves the program (another window activated): the entry is settled later.
      const auto next = reinterpret_cast<HWND>(wParam);
      if (next && ::GetAncestor(next, GA_ROOT) == ::GetAncestor(list, GA_ROOT)) self->SettleChoice();
      break;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(list, &ListProc, id);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(list, message, wParam, lParam);
}

void ActionChooser::Attach(HWND list) {
  list_ = list;
  ::SetWindowSubclass(list, &ListProc, kActionListHookId, reinterpret_cast<DWORD_PTR>(this));
}

// A pick in the dropped list (the mouse's, or Enter's) is the user's choice, made once the list has closed; so is
// the list closing on a new entry. With the list closed, the keys only browse: the entry is chosen when the user
// settles on it (SettleChoice). One mouse pick sends several notifications (select-end-OK, close-up, then a
// selection change with the list already closed); the posted choice stands for all of them.
void ActionChooser::OnListNotice(int code) {
  const bool dropped = ::SendMessageW(list_, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  switch (code) {
    case CBN_SELENDOK:
      if (dropped) {
        RequestChoice();
        break;
      }
      [[fallthrough]];  // a change made with the keys while the list is closed
    case CBN_SELCHANGE:
      if (!dropped && !choicePending_) browsing_ = SelectedAction() != chosenAction_;
      break;
    case CBN_CLOSEUP:
      if (!choicePending_ && SelectedAction() != chosenAction_) RequestChoice();
      break;
    default:
      break;
  }
}

void ActionChooser::RequestChoice() {
  browsing_ = false;
  if (choicePending_) return;
  choicePending_ = true;
  ::PostMessageW(host_, kChooseActionMessage, 0, 0);
}

void ActionChooser::SettleChoice() {
  if (!browsing_) return;
  browsing_ = false;
  if (SelectedAction() != chosenAction_) RequestChoice();
}

bool ActionChooser::ChooseBeforeArming() {
  if (choosing_) return false;
  SettleChoice();
  if (choicePending_) {
    choicePending_ = false;
    Choose();
  }
  return true;
}

bool ActionChooser::OnDeferredMessage(UINT message) {
  if (message != kChooseActionMessage) return false;
  if (choicePending_) {
    choicePending_ = false;
    Choose();
  }
  return true;
}

std::optional<TaskAction> ActionChooser::SelectedAction() const {
  if (!list_) return TaskAction::ShutDown;  // the first action, selected at start
  return system::TaskActionAt(static_cast<int>(::SendMessageW(list_, CB_GETCURSEL, 0, 0)));
}

void ActionChooser::Choose() {
  const std::optional<TaskAction> selected = SelectedAction();
  if (!selected || choosing_) return;
  const TaskAction action = *selected;
  const system::TaskActionInfo& info = system::InfoOf(action);
  chosenAction_ = action;  // already while its dialog is open
  choosing_ = true;
  std::optional<std::wstring> argument;
  if (info.argument == system::ActionArgument::ProgramPath) {
    // The chooser starts from the program chosen last; a cancel keeps that one.
    argument = dialogs_.PickFile(host_, L"可执行程序(*.exe)|*.exe", programPath_);
  } else if (info.argument != system::ActionArgument::None && prompt_) {
    argument = prompt_(host_, action == TaskAction::OpenAddress ? L"请输入您要打开的网址" : L"请输入您要提醒的消息");
  }
  Take(action, std::move(argument));
  choosing_ = false;
}

void ActionChooser::Take(TaskAction action, std::optional<std::wstring> argument) {
  chosenAction_ = action;
  browsing_ = false;
  switch (system::InfoOf(action).argument) {
    case system::ActionArgument::None:
      break;
    case system::ActionArgument::ProgramPath:
      if (argument) programPath_ = std::move(*argument);
      argument_ = programPath_;
      break;
    case system::ActionArgument::Address:
    case system::ActionArgument::ReminderText:
      if (argument) argument_ = std::move(*argument);
      break;
  }
}

void ActionChooser::TakeFirst() {
  chosenAction_ = TaskAction::ShutDown;
  browsing_ = false;
}

bool ActionChooser::ArgumentReady() {
  const std::optional<TaskAction> action = SelectedAction();
  if (!argument_.empty() || (action != TaskAction::RunProgram && action != TaskAction::OpenAddress)) return true;
  dialogs_.ShowMessage(host_, action == TaskAction::RunProgram ? L"请先选择要打开的程序！" : L"请先输入要打开的网址！",
                       L"提示", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

}  // namespace tovrek::scheduler
