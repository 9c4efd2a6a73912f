#pragma once
// The lock window's transparency (FrmTransparency): choice k of the settings window's list reads "k×10%" and
// takes k×10 % of 255 from the lock window's alpha.
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrek::config {

inline constexpr int kTransparencyChoices = 8;  // "0%" to "70%"

// The list text of choice `index` (0 to 7): "0%", "10%" ... "70%".
std::string TransparencyEntry(int index);

// The amount taken from the lock window's alpha for choice `index`: the whole part of index×10×255/100,
// that is 0, 25, 51, 76, 102, 127, 153, 178. An index outside 0 to 7 counts as 0 (opaque).
std::uint8_t TransparencyAmountFor(int index);

// The stored FrmTransparency text as a list index. Text that is not a whole number from 0 to 7 gives 0, the
// key's default and fully opaque: a hand-edited file never selects a missing entry, and never makes the
// screen-covering lock window (nearly) invisible while it still takes every click.
int TransparencyIndex(std::string_view stored);

}  // namespace tovrek::config
