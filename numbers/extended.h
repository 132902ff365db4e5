// The working precision of every formula: the 80-bit extended format, with each operation
// checked where it happens. An operation whose result is not a finite number stops the run
// right there, so no later operation and none of its output takes place.
#pragma once

#include <compare>
#include <limits>

namespace toe {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the printed digits are defined for the 80-bit extended format only");

class Ext {
 public:
  // Implicit, so that constants such as 2, 4 and 314 stand in formulas as they are written.
  constexpr Ext(long double value) : value_(value) {}

  constexpr long double value() const { return value_; }

 private:
  long double value_;
};

// Free functions rather than members, so that stored fields (which convert to Ext) take
// part in formulas directly.
Ext operator+(Ext a, Ext b);
Ext operator-(Ext a, Ext b);
Ext operator*(Ext a, Ext b);
// A zero divisor is a division by zero, or an invalid operation when the dividend is zero too.
Ext operator/(Ext a, Ext b);
Ext operator-(Ext a);

constexpr bool operator==(Ext a, Ext b) { return a.value() == b.value(); }
constexpr std::partial_ordering operator<=>(Ext a, Ext b) { return a.value() <=> b.value(); }

// The square root of a negative number is an invalid operation.
Ext sqrt(Ext x);
Ext sin(Ext radians);
Ext cos(Ext radians);
Ext atan(Ext x);
Ext abs(Ext x);

}  // namespace toe
