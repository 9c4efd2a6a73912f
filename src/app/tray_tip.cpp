#include "app/tray_tip.h"

#include "app/product.h"
#include "scheduler/task_texts.h"

namespace tovrek::app {

std::string TrayTipText(bool taskRunning, std::string_view actionCaption, std::string_view dueTime,
                        std::optional<int64_t> secondsLeft) {
  std::string tip(kTrayTip);
  if (!taskRunning) return tip;
  tip += " - ";
  tip += actionCaption;
  tip += ' ';
  tip += dueTime;
  if (secondsLeft) tip += "（还有 " + scheduler::TimeLeftText(*secondsLeft, scheduler::TimeLeftForm::Tip) + "）";
  return tip;
}

}  // namespace tovrek::app
