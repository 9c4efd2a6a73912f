#pragma once
// "条件触发" in the task panel: the third mode beside "定时时间" and "延时时间", with its condition chosen from a
// list and its inputs on the row beside it: the minutes (无人操作), the program's name typed or picked from the
// running programs (程序结束), or a limit and its minutes (网络空闲 in KB/s, CPU空闲 in percent).
#include <windows.h>

#include <optional>
#include <string>
#include <variant>

#include "scheduler/conditions.h"
#include "system/condition_probes.h"

namespace tovrek::scheduler {

class ConditionChoice {
 public:
  // Makes the option (in the modes' group, after `modeBefore` in the Tab order) and the condition's controls
  // (after `inputsAfter`) on `panel`.
  void Create(HWND panel, HWND modeBefore, HWND inputsAfter, HFONT font, system::ConditionProbes* probes);
  // For the panel's WM_COMMAND: true when it was the list's or the program box's.
  bool OnCommand(int id, int code);
  // The condition's controls take input only in the condition mode.
  void Enable(bool enabled);
  bool Selected() const;

  // The condition as entered (a program's name made its file name), or what is wrong with it.
  std::variant<Condition, std::string> Entered() const;
  // Shows `condition` as if it had been entered.
  void Show(const Condition& condition);

  // The names of the programs running now, each once, in the order of the list: for the program box's list.
  static std::vector<std::wstring> RunningPrograms(system::ConditionProbes& probes);

 private:
  ConditionKind Kind() const;
  // Shows the inputs of the condition chosen, with its defaults when it changed.
  void ShowInputsOf(ConditionKind kind);
  void FillPrograms();

  HWND panel_ = nullptr;
  system::ConditionProbes* probes_ = nullptr;
  std::optional<ConditionKind> shown_;
};

}  // namespace tovrek::scheduler
