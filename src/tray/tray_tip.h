// The tip field of the tray icon record: 64 bytes of ANSI text (code page 936).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tovrek::tray {

inline constexpr std::size_t kTrayTipBytes = 64;

// The text, one NUL, then spaces to the end of the field. A text of more than 63 bytes is cut
// so that the NUL fits, never inside a double-byte character.
std::array<char, kTrayTipBytes> TrayTipField(std::string_view ansiText);

}  // namespace tovrek::tray
