#include "lock/lock_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrek::lock {
namespace {

TEST(LockPlacement, PanelNearTheLowerRightCorner) {
  // 1280 x 800 pixels at 96 dpi are 19200 x 12000 twips; the panel is 3375 x 1095 twips.
  const Point inTwips = PanelPosition({19200, 12000}, {3375, 1095});
  EXPECT_DOUBLE_EQ(13846.875, inTwips.x);
  EXPECT_DOUBLE_EQ((12000.0 - 1095.0) * 8.0 / 9.0, inTwips.y);
  const Point inPixels = PanelPosition({1280, 800}, {225, 73});
  EXPECT_DOUBLE_EQ(923.125, inPixels.x);
  EXPECT_DOUBLE_EQ(727.0 * 8.0 / 9.0, inPixels.y);
  EXPECT_EQ((PixelRect{923, 646, 225, 73}), PlaceInWindow(inPixels, {225, 73}, {0, 0}));
}

TEST(LockPlacement, MessageCentredOnItsTextAThirdDown) {
  struct Row {
    Size screen, message;
    Point expected;
  };
  const Row rows[] = {
      {{1280, 800}, {500, 48}, {390, 752.0 / 3.0}},
      {{1280, 800}, {0, 0}, {640, 800.0 / 3.0}},
      {{1920, 1080}, {1921, 60}, {-0.5, 340}},  // wider than the screen: still centred, both ends cut alike
      {{19200, 12000}, {4815, 720}, {7192.5, 3760}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message.width);
    const Point at = MessagePosition(row.screen, row.message);
    EXPECT_DOUBLE_EQ(row.expected.x, at.x);
    EXPECT_DOUBLE_EQ(row.expected.y, at.y);
  }
}

TEST(LockPlacement, BoxesStayOnThePrimaryMonitorOfAWiderDesktop) {
  struct Row {
    Point onPrimary;
    Size size;
    Point windowOrigin;
    PixelRect expected;
  };
  const Row rows[] = {
      {{923.125, 646.2}, {225, 73}, {0, 0}, {923, 646, 225, 73}},
      {{923.125, 646.2}, {225, 73}, {-1920, 0}, {2843, 646, 225, 73}},  // a monitor left of the primary one
      {{923.125, 646.2}, {225, 73}, {0, -1080}, {923, 1726, 225, 73}},  // one above it
      {{390.5, 250.6}, {500.4, 47.6}, {-1024, -200}, {1415, 451, 500, 48}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.windowOrigin.x);
    EXPECT_EQ(row.expected, PlaceInWindow(row.onPrimary, row.size, row.windowOrigin));
  }
}

}  // namespace
}  // namespace tovrek::lock
