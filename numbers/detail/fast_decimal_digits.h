// The decimal digits of a magnitude from one 128-bit product, for the values that the report,
// the graphs and the table print (from about 1e-8 up to 2^127): the same 18 digits and decimal
// exponent as the exact conversion of decimal_digits.h, which every other value goes through.
#pragma once

#include <optional>

#include "numbers/decimal_digits.h"
#include "numbers/extended.h"

namespace toe {

// |x| to 18 significant digits, rounded to nearest with ties to even, as toDecimalDigits gives
// them; nothing when x is zero, not finite, or beyond one product's reach.
std::optional<DecimalDigits> fastDecimalDigits(Ext x);

}  // namespace toe
