#include "config/transparency_choice.h"

#include "config/conversions.h"

namespace tovrek::config {

std::string TransparencyEntry(int index) { return std::to_string(index * 10) + "%"; }

int TransparencyIndex(std::string_view stored) {
  const auto value = ToInt16(stored);
  return (value && IsTransparencyChoice(*value)) ? *value : 0;
}

}  // namespace tovrek::config
