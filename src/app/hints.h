// Hints of the main window's command column, shown when the pointer moves over a button.
#pragma once

#include <string_view>

namespace tovrek::app {

// The hint of command button `index` (0 to 6), UTF-8; empty text for any other index.
std::string_view HintFor(int index);

}  // namespace tovrek::app
