// The task panel's "条件触发": the condition entered, refused with a box when it is wrong or cannot be waited for
// on this machine (a reading the system will not give, a program none of whose processes runs, a process that
// cannot be opened); nothing is armed then.
#include "scheduler/task_panel.h"

#include "scheduler/task_panel_ids.h"
#include "system/system_words_win.h"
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
  system::ConditionProbes* probes = services_.probes;
  if (!probes) return condition;
  unsigned long error = 0;
  switch (condition.kind) {
    case ConditionKind::Idle: {
      uint32_t tickCount = 0, lastInput = 0;
      if (!probes->LastInput(tickCount, lastInput, error))
        return refuse("无法读取最后一次键盘或鼠标输入的时间：" + system::SystemWords(error), 0);
      break;
    }
    case ConditionKind::NetIdle:
      if (!probes->Traffic(error)) return refuse("无法读取网络流量计数：" + system::SystemWords(error), 0);
      break;
    case ConditionKind::CpuIdle:
      if (!probes->Processors(error)) return refuse("无法读取处理器的使用时间：" + system::SystemWords(error), 0);
      break;
    case ConditionKind::ProgramEnd: {
      const std::optional<std::vector<system::ProcessEntry>> processes = probes->Processes(error);
      if (!processes) return refuse("无法列出正在运行的程序：" + system::SystemWords(error), 0);
      size_t running = 0;
      for (const system::ProcessEntry& process : *processes) {
        if (!SameProgramName(win::Narrow(process.exeName), condition.program)) continue;
        HANDLE handle = probes->OpenToWait(process.id, error);
        if (handle) {
          ::CloseHandle(handle);
          ++running;
        } else if (error != ERROR_INVALID_PARAMETER) {  // one that has just ended is no reason to refuse
          return refuse("无法等待 " + condition.program + " 的进程 " + std::to_string(process.id) + " 结束：" +
                            system::SystemWords(error),
                        0);
        }
      }
      if (running == 0) return refuse("没有正在运行的 " + condition.program + "，无法等待它结束。", ids::kProgramBox);
      break;
    }
  }
  return condition;
}

}  // namespace tovrek::scheduler
