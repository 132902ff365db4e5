// A double's exact decimal value rounded at a chosen place, a tie to the even neighbour: the
// digits behind the texts of the graph and the table, the same on every system.
#pragma once

#include <string>

namespace toe {

// (-1)^negative * d0.d1d2... * 10^exponent, d0 not 0; zero has no digits.
struct ExactlyRounded {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  bool isZero() const { return digits.empty(); }
};

// x to `count` significant digits, 1 to 18.
ExactlyRounded exactlyRoundedDigits(double x, int count);

// x to a whole multiple of 10^-decimals. Digits beyond the 18th significant one, which no
// graph label has, are written as zeros.
ExactlyRounded exactlyRoundedDecimals(double x, int decimals);

}  // namespace toe
