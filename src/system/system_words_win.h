#pragma once
#include <string>

namespace tovrek::system {

// The system's words for an error code (FormatMessage), without the line end ("拒绝访问。"), UTF-8; its number
// when the system has none.
std::string SystemWords(unsigned long error);

}  // namespace tovrek::system
