/*
 * Tries the reading that a condition depends on once, and turns a failure into a sentence ending
 * in the system's words. For idle input, traffic and processors only success counts, and the
 * values are dropped. For a program, the listed processes are matched by name and each match is
 * opened as the wait would open it.
 */
#include "scheduler/condition_check_win.h"

#include "system/system_words_win.h"
#include "win/text.h"

namespace tovrek::scheduler {

std::optional<std::string> WhyNotAwaitable(const Condition& condition, system::ConditionProbes& probes) {
  unsigned long error = 0;
  switch (condition.kind) {
    case ConditionKind::Idle: {
      uint32_t tickCount = 0, lastInput = 0;
      if (!probes.LastInput(tickCount, lastInput, error))
        return std::string("无法读取最后一次键盘或鼠标输入的时间：" + system::SystemWords(error));
      break;
    }
    case ConditionKind::NetIdle:
      if (!probes.Traffic(error)) return std::string("无法读取网络流量计数：" + system::SystemWords(error));
      break;
    case ConditionKind::CpuIdle:
      if (!probes.Processors(error)) return std::string("无法读取处理器的使用时间：" + system::SystemWords(error));
      break;
    case ConditionKind::ProgramEnd: {
      const std::optional<std::vector<system::ProcessEntry>> processes = probes.Processes(error);
      if (!processes) return std::string("无法列出正在运行的程序：" + system::SystemWords(error));
      size_t running = 0;
      for (const system::ProcessEntry& process : *processes) {
        if (!SameProgramName(win::Narrow(process.exeName), condition.program)) continue;
        HANDLE handle = probes.OpenToWait(process.id, error);
        if (handle) {
          ::CloseHandle(handle);
          // Only processes that opened are counted. If every match ended between the listing and
          // the opening, this stays 0 and the answer is that none is running.
          ++running;
        } else if (error != ERROR_INVALID_PARAMETER) {  // one that has just ended is no reason to refuse
          return std::string("无法等待 " + condition.program + " 的进程 " + std::to_string(process.id) + " 结束：" +
                             system::SystemWords(error));
        }
      }
      if (running == 0) return std::string("没有正在运行的 " + condition.program + "，无法等待它结束。");
      break;
    }
  }
  return std::nullopt;
}

}  // namespace tovrek::scheduler
