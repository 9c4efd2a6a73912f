#include "lock/lock_geometry.h"

#include <algorithm>
#include <cmath>

namespace tovrek::lock {

Point PanelPosition(Size screen, Size panel) {
  return {(screen.width - panel.width) * 7.0 / 8.0, (screen.height - panel.height) * 8.0 / 9.0};
}

Point MessagePosition(Size screen, Size message) {
  return {(screen.width - message.width) / 2.0, (screen.height - message.height) * 1.0 / 3.0};
}

PixelRect PlaceInWindow(Point onPrimary, Size size, Point windowOrigin) {
  const auto whole = [](double value) { return static_cast<int>(std::lround(value)); };
  return {whole(onPrimary.x - windowOrigin.x), whole(onPrimary.y - windowOrigin.y), whole(size.width),
          whole(size.height)};
}

}  // namespace tovrek::lock
