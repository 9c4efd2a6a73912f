#include "lock/transparency.h"

#include "config/transparency_choice.h"

namespace tovrek::lock {

std::uint8_t TransparencyAmountFor(int index) {
  if (!config::IsTransparencyChoice(index)) return 0;
  // Whole numbers only: k×2550/100 never exceeds 255 and drops the fraction as the choice list promises.
  return static_cast<std::uint8_t>(index * 10 * 255 / 100);
}

}  // namespace tovrek::lock
