#pragma once
// One internal encoding (UTF-8 in the portable core, UTF-16 at Windows calls), converted at the call.
#include <string>
#include <string_view>

namespace tovrek::win {

inline constexpr unsigned kChineseCodePage = 936;  // the configuration file's code page, whatever the system's

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
std::wstring FromCodePage(std::string_view bytes, unsigned codePage);
std::string ToCodePage(std::wstring_view text, unsigned codePage);

}  // namespace tovrek::win
