// Extended values in the tests: written as the host's long double literals, which on every
// machine the tests run on (the x87 format on x86-64, IEEE quadruple precision on aarch64 and
// s390x) hold each value of up to 64 significant bits exactly, and printed by their fields
// when an expectation fails.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/extended.h"

static_assert(LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP >= 16384,
              "the tests write extended values as long double literals");

namespace toe {

// Shows a value by its fields and, for a finite one, its value as the host reads it.
inline void PrintTo(Ext x, std::ostream* out) {
  *out << (x.negative() ? "-" : "+") << std::hex << x.biasedExponent() << ":" << x.significand()
       << std::dec;
}

namespace testing {

// The extended value nearest to x: exact when x has at most 64 significant bits, as every
// literal of the tests does but the decimal ones, which quadruple precision rounds once more.
inline Ext ext(long double x) {
  if (x == 0) return Ext::fromFields(std::signbit(x), 0, 0);
  if (std::isinf(x)) return extended::infinity(std::signbit(x));
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);  // in [0.5, 1)
  const long double high = std::ldexp(fraction, 64);                 // the leading 64 bits
  const auto top = static_cast<std::uint64_t>(high);
  const auto below =
      static_cast<std::uint64_t>(std::ldexp(high - static_cast<long double>(top), 64));
  const extended::Unsigned128 significand = (extended::Unsigned128{top} << 64) | below;
  return extended::roundAndPack(std::signbit(x), exponent - 1 + Ext::EXPONENT_BIAS, significand);
}

// x exactly, as a long double.
inline long double ld(Ext x) {
  const long double magnitude =
      x.isInfinity() ? HUGE_VALL
                     : std::ldexp(static_cast<long double>(x.significand()),
                                  (x.biasedExponent() == 0 ? 1 : x.biasedExponent()) -
                                      Ext::EXPONENT_BIAS - 63);
  return x.negative() ? -magnitude : magnitude;
}

// The same fields: unlike ==, tells the zeros apart and compares NaNs.
inline bool sameBits(Ext a, Ext b) {
  return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
         a.significand() == b.significand();
}

// The format's limits, whatever the host's long double is.
inline constexpr Ext EXTENDED_MAX = extended::LARGEST;
inline constexpr Ext EXTENDED_MIN_NORMAL = Ext::fromFields(false, 1, Ext::INTEGER_BIT);
inline constexpr Ext EXTENDED_DENORMAL_MIN = Ext::fromFields(false, 0, 1);

// The next extended value towards zero from a finite nonzero x.
inline Ext nextTowardZero(Ext x) {
  if (x.significand() == Ext::INTEGER_BIT && x.biasedExponent() > 1) {
    return Ext::fromFields(x.negative(), static_cast<std::uint16_t>(x.biasedExponent() - 1),
                           ~std::uint64_t{0});
  }
  const std::uint64_t below = x.significand() - 1;
  // From the smallest normal down into the denormals.
  return Ext::fromFields(x.negative(), (below & Ext::INTEGER_BIT) == 0 ? 0 : x.biasedExponent(),
                         below);
}

}  // namespace testing
}  // namespace toe
