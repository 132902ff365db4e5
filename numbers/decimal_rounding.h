// A double's exact decimal value rounded at a chosen place, a tie to the even neighbour, the
// same on every system: the digits of everything the graphs, the table and the schematic write
// (their labels, captions and cells), unlike the report's numbers, which number_format.h rounds
// by the course's rule. The table's columns write their cells by the same rule, quicker, with
// fixed_decimals.h.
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

// r in plain decimals, `decimals` of them after `decimalSign`: "-0,25", "12". A value that
// rounds to zero has no sign.
std::string plainDecimals(const ExactlyRounded& r, int decimals, char decimalSign = ',');

// x with `decimals` decimals, exactly rounded: plainDecimals of exactlyRoundedDecimals. The
// decimal sign is a comma unless another is given.
std::string fixedText(double x, int decimals, char decimalSign = ',');

}  // namespace toe
