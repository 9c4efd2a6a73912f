// Conversions of stored setting texts to the values the windows use.
//
// The program only ever writes convertible values; a file edited by hand may hold anything, and
// then each reader falls back to its key's default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovrek::config {

// Decimal integer with optional blanks around it and an optional sign, e.g. " -12 ".
// nullopt for empty text, any other character (letters, a decimal point) or a value outside
// -32768..32767.
std::optional<std::int16_t> ToInt16(std::string_view text);

// "True" or "False" in any letter case, or a decimal number (optional sign, optional
// fraction): zero is false, any other number true. Blanks around the text are ignored.
std::optional<bool> ToTruth(std::string_view text);

// A whole number from `low` to `high`; anything else gives `fallback`.
int ToIntInRange(std::string_view text, int low, int high, int fallback);
// Opt1 / Opt2: an option button's value; text that is no truth value gives `fallback`.
bool OptionValue(std::string_view text, bool fallback);
// CK_1 / CK_2 / CK_6: a check box value, 0 clear, 1 ticked, 2 grayed; anything else gives `fallback`.
std::int16_t CheckValue(std::string_view text, std::int16_t fallback);

}  // namespace tovrek::config
