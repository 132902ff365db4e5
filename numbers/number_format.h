// Fixed-point text of a number in a field of width w with d decimals (w:d), the form of every
// number of the report, rounded by the course's rule rather than exactly (the graphs and the
// table round exactly, by decimal_rounding.h):
//
//   - the sign "-" for every negative value, negative zero included, and nothing otherwise;
//   - |x| is taken to 18 significant digits first; then digit n = E + 1 + d alone rounds the
//     retained digits (5 to 9 up), so ties go up in magnitude and the rounding is done twice;
//   - at 10^36 and above (at 18 digits), the 26-character scientific form
//     " 1.32922799578491587E+0036", whatever d is;
//   - spaces on the left fill the field; a longer text is written whole.
//
//   0.0625 as 8:3 -> "   0.063"      -0.0004 as 8:3 -> "  -0.000"    0.9996 as 8:3 -> "   1.000"
//   12.5 as 9:4   -> "  12.5000"    123456.789 as 8:3 -> "123456.789"
#pragma once

#include <string>

#include "numbers/decimal_digits.h"

namespace toe {

// A decimal value rounded to d decimals: the retained digits and the exponent of the first.
struct RoundedDecimal {
  std::string digits;  // empty when the value shows as zero
  int exponent = 0;
};

// Digit n = exponent + 1 + decimals alone decides, with a carry through nines.
RoundedDecimal roundToDecimals(const DecimalDigits& value, int decimals);

std::string formatReal(Ext x, int width, int decimals);

}  // namespace toe
