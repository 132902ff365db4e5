// Numbers as a Russian reader writes them in the graph's labels, with a decimal comma and the
// true minus sign; their digits are those of numbers/decimal_rounding.h, the exact decimal value
// rounded to nearest, a tie to even.
#pragma once

#include <string>

namespace toe {

// `text` with a leading hyphen-minus as the true minus sign, U+2212, as a number is typeset.
std::string withTrueMinus(std::string text);

// x in at most `digits` significant digits, trailing zeros dropped, as a mantissa and a power
// of ten: 0.01 is {"0,01", 0} and 0.000015 is {"1,5", -5}. The power is zero from 1e-4 up to
// below 10^digits, where plain decimals read best.
struct DecimalParts {
  std::string mantissa;
  int exponent = 0;
};
DecimalParts shortestParts(double x, int digits);

}  // namespace toe
