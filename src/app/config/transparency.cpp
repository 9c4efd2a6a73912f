#include "app/config/transparency.h"

#include "app/config/conversions.h"

namespace tovrek::config {

namespace {
bool IsChoice(int index) { return index >= 0 && index < kTransparencyChoices; }
}  // namespace

std::string TransparencyEntry(int index) { return std::to_string(index * 10) + "%"; }

std::uint8_t TransparencyAmountFor(int index) {
  if (!IsChoice(index)) return 0;
  // Whole numbers only: k×2550/100 never exceeds 255 and drops the fraction as the choice list promises.
  return static_cast<std::uint8_t>(index * 10 * 255 / 100);
}

int TransparencyIndex(std::string_view stored) {
  const auto value = ToInt16(stored);
  return (value && IsChoice(*value)) ? *value : 0;
}

}  // namespace tovrek::config
