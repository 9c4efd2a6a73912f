#include "app/tray_tip.h"

#include <cstdio>

#include "app/product.h"

namespace tovrek::app {

std::string TimeLeftText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const long long hours = seconds / 3600;
  const int minutes = static_cast<int>(seconds % 3600 / 60);
  const int secs = static_cast<int>(seconds % 60);
  char text[64];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld小时%02d分%02d秒", hours, minutes, secs);
  } else if (minutes > 0) {
    std::snprintf(text, sizeof text, "%d分%02d秒", minutes, secs);
  } else {
    std::snprintf(text, sizeof text, "%d秒", secs);
  }
  return text;
}

std::string TrayTipText(bool taskRunning, std::string_view actionCaption, std::string_view dueTime,
                        std::optional<int64_t> secondsLeft) {
  std::string tip(kTrayTip);
  if (!taskRunning) return tip;
  tip += " - ";
  tip += actionCaption;
  tip += ' ';
  tip += dueTime;
  if (secondsLeft) tip += "（还有 " + TimeLeftText(*secondsLeft) + "）";
  return tip;
}

}  // namespace tovrek::app
