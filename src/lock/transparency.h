#pragma once
// How transparent the lock window is for each choice of the settings window's transparency list.
#include <cstdint>

namespace tovrek::lock {

// The amount taken from the lock window's alpha for list choice `index`: k×10 % of 255, the whole part of
// index×10×255/100, that is 0, 25, 51, 76, 102, 127, 153, 178. An index outside 0 to 7 counts as 0 (opaque).
std::uint8_t TransparencyAmountFor(int index);

}  // namespace tovrek::lock
