// The task panel's action: the entry of the action list the user chooses, with its program path, address or
// reminder text. The keys only browse the closed list; the choice is made when the user settles on an entry or
// picks one in the dropped list, and its chooser or prompt then opens once.
#include "scheduler/task_panel.h"

#include <commctrl.h>

#include "scheduler/task_panel_ids.h"
#include "system/task_actions.h"
#include "win/text.h"

namespace tovrek::scheduler {
namespace {

using system::TaskAction;

constexpr UINT_PTR kActionListHookId = 0xAC71;

// The action list tells the panel when the user settles on an entry browsed with the keys: Enter, or the focus
// moving on to another control of the window. Enter goes to the default button as usual when nothing is to be
// settled.
LRESULT CALLBACK ActionListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* panel = reinterpret_cast<TaskPanel*>(data);
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && panel->Browsing())
        return ::DefSubclassProc(list, message, wParam, lParam) | DLGC_WANTMESSAGE;
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && panel->Browsing()) {
        panel->SettleChoice();
        return 0;
      }
      break;
    case WM_KILLFOCUS: {
      // Not when the focus leaves the program (another window activated): the entry is settled later.
      const auto next = reinterpret_cast<HWND>(wParam);
      if (next && ::GetAncestor(next, GA_ROOT) == ::GetAncestor(list, GA_ROOT)) panel->SettleChoice();
      break;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(list, ActionListProc, kActionListHookId);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

void TaskPanel::HookActionList(HWND list) {
  ::SetWindowSubclass(list, ActionListProc, kActionListHookId, reinterpret_cast<DWORD_PTR>(this));
}

// A pick in the dropped list (the mouse's, or Enter's) is the user's choice, made once the list has closed; so is
// the list closing on a new entry. With the list closed, the keys only browse: the entry is chosen when the user
// settles on it (SettleChoice). One mouse pick sends several notifications (select-end-OK, close-up, then a
// selection change with the list already closed); the posted choice stands for all of them.
void TaskPanel::OnActionListNotice(int code, HWND list) {
  const bool dropped = ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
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

void TaskPanel::RequestChoice() {
  browsing_ = false;
  if (choicePending_) return;
  choicePending_ = true;
  ::PostMessageW(Host(), kChooseActionMessage, 0, 0);
}

void TaskPanel::SettleChoice() {
  if (!browsing_) return;
  browsing_ = false;
  if (SelectedAction() != chosenAction_) RequestChoice();
}

bool TaskPanel::OnDeferredMessage(UINT message) {
  if (message != kChooseActionMessage) return false;
  if (choicePending_) {
    choicePending_ = false;
    ChooseAction();
  }
  return true;
}

std::optional<TaskAction> TaskPanel::SelectedAction() const {
  if (!panel_) return TaskAction::ShutDown;  // the first action, selected at start
  return system::TaskActionAt(static_cast<int>(::SendMessageW(Item(ids::kActionList), CB_GETCURSEL, 0, 0)));
}

void TaskPanel::ChooseAction() {
  const std::optional<TaskAction> selected = SelectedAction();
  if (!selected || choosing_) return;
  const TaskAction action = *selected;
  const system::TaskActionInfo& info = system::InfoOf(action);
  chosenAction_ = action;  // already while its dialog is open
  choosing_ = true;
  std::optional<std::wstring> argument;
  if (info.argument == system::ActionArgument::ProgramPath) {
    // The chooser starts from the program chosen last; a cancel keeps that one.
    argument = services_.dialogs.PickFile(Host(), L"可执行程序(*.exe)|*.exe", programPath_);
  } else if (info.argument != system::ActionArgument::None && services_.prompt) {
    argument =
        services_.prompt(Host(), action == TaskAction::OpenAddress ? L"请输入您要打开的网址" : L"请输入您要提醒的消息");
  }
  TakeChoice(action, std::move(argument));
  choosing_ = false;
}

// `action` is the chosen one, with its argument when one was given (a cancelled dialog gives none and the
// earlier one stays).
void TaskPanel::TakeChoice(TaskAction action, std::optional<std::wstring> argument) {
  const system::TaskActionInfo& info = system::InfoOf(action);
  chosenAction_ = action;
  browsing_ = false;
  switch (info.argument) {
    case system::ActionArgument::None:
      break;
    case system::ActionArgument::ProgramPath:
      if (argument) programPath_ = std::move(*argument);
      taskArgument_ = programPath_;
      break;
    case system::ActionArgument::Address:
    case system::ActionArgument::ReminderText:
      if (argument) taskArgument_ = std::move(*argument);
      break;
  }
}

// A program or an address task needs its argument: refuse to arm one that would do nothing at zero.
bool TaskPanel::ArgumentReady() {
  const std::optional<TaskAction> action = SelectedAction();
  if (!taskArgument_.empty() || (action != TaskAction::RunProgram && action != TaskAction::OpenAddress)) return true;
  services_.dialogs.ShowMessage(
      Host(), action == TaskAction::RunProgram ? L"请先选择要打开的程序！" : L"请先输入要打开的网址！", L"提示",
      MB_OK | MB_ICONEXCLAMATION);
  return false;
}

}  // namespace tovrek::scheduler
