#include "config/gbk.h"

namespace tovrek::config {

std::string_view GbkPrefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = GbkCharLength(text, pos);
    if (pos + length > maxBytes) break;
    pos += length;
  }
  return text.substr(0, pos);
}

}  // namespace tovrek::config
