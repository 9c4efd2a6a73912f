#pragma once
// Strict conversions between UTF-8 and UTF-16 for text that crosses from one process to another. Nothing is
// repaired or replaced: text that is not well formed is refused as a whole.
#include <optional>
#include <string>
#include <string_view>

namespace tovrek::win {

// UTF-8 to UTF-16. Refused (nullopt): a stray continuation byte, a sequence cut short, an overlong form, an
// encoded surrogate (U+D800..U+DFFF), anything above U+10FFFF, and the bytes C0, C1, F5..FF.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8. Refused (nullopt): a high surrogate not followed by a low one, and a low surrogate on
// its own.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

}  // namespace tovrek::win
