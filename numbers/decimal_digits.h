// The first stage of number output: a magnitude as 18 significant decimal digits and a
// decimal exponent, rounded to nearest from its exact binary value. The report's numbers
// (number_format.h) and the exact rounding of the graphs' and the table's doubles
// (decimal_rounding.h) both start from them.
#pragma once

#include <array>
#include <span>
#include <string>

#include "numbers/extended.h"

namespace toe {

struct DecimalDigits {
  static constexpr int COUNT = 18;
  // digits[0] is D0, never 0 unless the value is zero; the value is D0.D1...D17 * 10^exponent.
  std::array<char, COUNT> digits{};  // '0' to '9'
  int exponent = 0;
  bool zero = true;
};

// |x| to 18 significant digits. A tie between two 18-digit neighbours, which only a wide
// integer can produce, goes to the even one, as the working precision rounds its ties.
// Every bit pattern has digits and the conversion ends for each: the fields are read as
// significand * 2^(exponent - 16383 - 63) whatever they are, so an infinity reads as 2^16384.
DecimalDigits toDecimalDigits(Ext x);
// The same through the exact decimal value as a wide integer, whatever the value: the route of
// the values beyond the 128-bit product of detail/fast_decimal_digits.h, and the reference it is
// checked against.
DecimalDigits exactDecimalDigits(Ext x);

// Adds one unit in the last place of a string of decimal digits, carrying through nines. A
// carry past the first digit leaves all zeros; the result tells whether it happened.
bool carryThroughNines(std::span<char> digits);

// The same on a string that may grow: a carry past the first digit makes a new leading 1, and
// the result tells whether it did. An empty string becomes "1".
bool addUnitInLastPlace(std::string& digits);

}  // namespace toe
