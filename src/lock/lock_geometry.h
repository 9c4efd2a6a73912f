#pragma once
// The lock window's numbers: how translucent it is, and where its password panel and its message go.
#include <cstdint>
#include <string_view>

namespace tovrek::lock {

// How much of the lock window's opacity is taken away, and the alpha that leaves (alpha = 255 - amount).
struct Transparency {
  uint8_t amount = 0;
  uint8_t alpha = 255;
  friend bool operator==(const Transparency&, const Transparency&) = default;
};

// The settings window offers levels 0 to 7 (0 % to 70 %).
inline constexpr int kMaxTransparencyLevel = 7;

// Level k takes away the whole part of 255 x k / 10: 0, 25, 51, 76, 102, 127, 153, 178. Any other level is
// taken as 0, fully opaque: a screen-covering window at 80 % and beyond is hard or impossible to see while
// it still takes every click, and above 100 % the amount no longer fits its 8 bits.
Transparency TransparencyForLevel(int level);

// The stored "FrmTransparency" text (what the settings window writes: "0" to "7"). Text that is not a whole
// number from 0 to 7 is taken as 0.
Transparency TransparencyAmountFor(std::string_view storedText);

// The highest amount the lock window takes, that of level 7.
uint8_t LimitedTransparencyAmount(uint8_t amount);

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
