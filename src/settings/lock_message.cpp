#include "settings/lock_message.h"

namespace tovrek::settings {

std::string OneLineMessage(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '\r' || c == '\n') {
      line.push_back(' ');
      if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;  // CR LF is one break
    } else {
      line.push_back(c);
    }
  }
  return line;
}

}  // namespace tovrek::settings
