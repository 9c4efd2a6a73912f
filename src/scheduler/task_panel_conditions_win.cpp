// The task panel's "条件触发": the condition entered, refused with a box when it is wrong or cannot be waited for
// on this machine (a reading the system will not give, a program none of whose processes runs, a process that
// cannot be opened); nothing is armed then.
#include "scheduler/task_panel.h"

#include "scheduler/condition_check_win.h"
#include "scheduler/task_panel_ids.h"
#include "win/text.h"

namespace tovrek::scheduler {

std::optional<Condition> TaskPanel::DefineCondition() {
  auto refuse = [this](const std::string& text, int focusId) -> std::optional<Condition> {
    services_.dialogs.ShowMessage(Host(), win::Widen(text), L"提示", MB_OK | MB_ICONEXCLAMATION);
    if (focusId != 0) {
      HWND box = Item(focusId);
      ::SetFocus(box);
      ::SendMessageW(box, EM_SETSEL, 0, -1);
    }
    return std::nullopt;
  };
  const std::variant<Condition, std::string> entered = conditions_.Entered();
  if (const auto* fault = std::get_if<std::string>(&entered)) {
    const bool aboutLimit = fault->find("KB/s") != std::string::npos || fault->find("百分数") != std::string::npos;
    const bool aboutMinutes = fault->find("分钟数") != std::string::npos;
    return refuse(*fault, aboutLimit     ? ids::kConditionLimitBox
                          : aboutMinutes ? ids::kConditionMinutesBox
                                         : ids::kProgramBox);
  }
  const Condition condition = std::get<Condition>(entered);
  if (services_.probes) {
    if (const std::optional<std::string> refusal = WhyNotAwaitable(condition, *services_.probes))
      return refuse(*refusal, condition.kind == ConditionKind::ProgramEnd ? ids::kProgramBox : 0);
  }
  return condition;
}

}  // namespace tovrek::scheduler
