#pragma once
// The lock message as the configuration file can hold it: one line per key, and the lock window shows its
// message on one line.
#include <string>
#include <string_view>

namespace tovrek::settings {

// `text` with every line break (CR LF, a lone CR or a lone LF) turned into one blank, so nothing after
// the first break is lost when the message is stored. Text without breaks comes back unchanged.
std::string OneLineMessage(std::string_view text);

}  // namespace tovrek::settings
