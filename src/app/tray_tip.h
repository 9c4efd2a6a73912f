#pragma once
// The tray icon's tip: the product and version, and while a task runs what will happen and when.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrek::app {

// "Tovrek2010 v2.1" when no task runs; else e.g. "Tovrek2010 v2.1 - 关闭计算机 23:30:00（还有 12分05秒）", the
// time left now (left out when not known). UTF-8.
std::string TrayTipText(bool taskRunning, std::string_view actionCaption, std::string_view dueTime,
                        std::optional<int64_t> secondsLeft);

}  // namespace tovrek::app
