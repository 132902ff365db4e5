// What both conversions to 18 significant digits share, the fast one of fast_decimal_digits.h
// and the exact one of decimal_digits.h: the binary value as an odd whole number times a power
// of two, and the leading decimal digits of its product rounded to 18 of them.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "numbers/decimal_digits.h"
#include "numbers/extended.h"

namespace toe {

// |x| = significand * 2^binaryExponent exactly, with an odd significand; a denormal's exponent is
// that of the smallest normals.
struct OddSignificand {
  std::uint64_t significand;
  int binaryExponent;
};
// For a nonzero significand.
constexpr OddSignificand oddSignificandOf(Ext x) {
  const int biased = x.biasedExponent() == 0 ? 1 : x.biasedExponent();
  const int trailingZeros = std::countr_zero(x.significand());
  return {x.significand() >> trailingZeros, biased - Ext::EXPONENT_BIAS - 63 + trailingZeros};
}

// The first 18 of the decimal digits `leading` (zeros after them if there are fewer), leading[0]
// standing at 10^exponent, rounded to nearest on the digits after them and on `restNonZero`,
// whether any digit beyond `leading` is not zero; a tie goes to the even neighbour.
DecimalDigits roundedToEighteenDigits(std::span<const char> leading, int exponent,
                                      bool restNonZero);

}  // namespace toe
