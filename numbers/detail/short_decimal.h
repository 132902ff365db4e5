// A typed number of up to 19 significant digits and a small decimal exponent, as the course's
// values are, rounded to the extended format from one 128-bit product or quotient: the same
// value as the exact conversion of number_parser.cpp, which every other number goes through.
#pragma once

#include <cstdint>
#include <optional>

#include "numbers/extended.h"

namespace toe {

// digits * 10^decimalExponent to the nearest extended value, ties to even, for digits from 1
// to 10^19 - 1; nothing for an exponent beyond -27 to 19.
std::optional<Ext> shortDecimalToExtended(std::uint64_t digits, int decimalExponent);

}  // namespace toe
