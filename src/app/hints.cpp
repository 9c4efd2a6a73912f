#include "app/hints.h"

#include <array>

namespace tovrek::app {

std::string_view HintFor(int index) {
  static constexpr std::array<std::string_view, 7> kHints{
      "将窗体最小化到系统托盘！",
      "添加您的自定义任务,您可以设置关机、重启、注销、打开程序、打开网页、设置提醒等功能！",
      "可以轻松的把您的计算机时间校对成国际标准时间！",
      "本软件的常用配置：是否开机自启动等！",
      "关于本软件！",
      "退出本软件！",
      "当离开的时候,可以设置此项锁定您的屏幕！",
  };
  if (index < 0 || index >= static_cast<int>(kHints.size())) return {};
  return kHints[static_cast<std::size_t>(index)];
}

}  // namespace tovrek::app
