#pragma once
// Where the lock window puts its password panel and its message on the screen, in whole pixels.
#include <cstdint>
#include <string_view>

namespace tovrek::lock {

struct Point {
  double x = 0;
  double y = 0;
};
struct Size {
  double width = 0;
  double height = 0;
};

// The password panel's top-left corner on a screen of `screen` size: seven eighths of the free width across
// and eight ninths of the free height down, near the lower right corner.
Point PanelPosition(Size screen, Size panel);

// The message's top-left corner: centred across, a third of the free height down. `message` is the size of
// the text as it is drawn.
Point MessagePosition(Size screen, Size message);

// A box in whole pixels.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The box at `onPrimary` (relative to the primary monitor's top-left) of `size`, in the client coordinates of
// a window whose top-left lies at `windowOrigin` relative to the primary monitor's top-left (the virtual
// screen's corner: negative where a monitor lies left of or above the primary one). Rounded to whole pixels.
PixelRect PlaceInWindow(Point onPrimary, Size size, Point windowOrigin);

}  // namespace tovrek::lock
