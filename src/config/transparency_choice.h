#pragma once
// The lock window's transparency as the settings file keeps it (FrmTransparency): the index of the settings
// window's list, whose choice k reads "k×10%".
#include <string>
#include <string_view>

namespace tovrek::config {

inline constexpr int kTransparencyChoices = 8;  // "0%" to "70%"

// The list text of choice `index` (0 to 7): "0%", "10%" ... "70%".
std::string TransparencyEntry(int index);

// True for a choice of the list, 0 to 7.
constexpr bool IsTransparencyChoice(int index) { return index >= 0 && index < kTransparencyChoices; }

// The stored FrmTransparency text as a list index. Text that is not a whole number from 0 to 7 gives 0, the
// key's default and fully opaque: a hand-edited file never selects a missing entry, and never makes the
// screen-covering lock window (nearly) invisible while it still takes every click.
int TransparencyIndex(std::string_view stored);

}  // namespace tovrek::config
