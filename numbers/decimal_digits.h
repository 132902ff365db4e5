// The first stage of number output: a magnitude as 18 significant decimal digits and a
// decimal exponent, rounded to nearest from its exact binary value.
#pragma once

#include <array>
#include <string>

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
DecimalDigits toDecimalDigits(long double x);

// Adds one unit in the last place of a string of decimal digits, carrying through nines. A
// carry past the first digit makes a new leading 1, so the string grows by one digit; the
// result tells whether it did. An empty string becomes "1".
bool addUnitInLastPlace(std::string& digits);

}  // namespace toe
