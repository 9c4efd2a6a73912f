#pragma once
// Fixed facts about the product.
#include <string_view>

namespace tovrek::app {

inline constexpr std::string_view kTrayTip = "Tovrek2010 v2.1";
inline constexpr std::string_view kProductWebsite = "http://www.tovrek.com/";
// Where users write to us: a mailbox on the website's own domain.
inline constexpr std::string_view kSupportEmail = "support@tovrek.com";

}  // namespace tovrek::app
