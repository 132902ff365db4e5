// The operations of the extended format as the x87 unit does them at 64-bit precision with
// rounding to nearest even: the exact result, rounded once, denormals and signed zeros
// included. They never stop the run: where the hardware makes an infinity or a NaN, so do
// they, and the checked operators of extended.h turn that into the stop. Sine, cosine, the
// conversions and the tests use them directly, without counting steps.
#pragma once

#include <bit>
#include <cstdint>

#include "numbers/extended.h"

namespace toe::extended {

__extension__ typedef unsigned __int128 Unsigned128;

// std::countl_zero, which ISO C++ gives only the standard integer types.
constexpr int countLeadingZeros(Unsigned128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// The one rounding exit of every operation and conversion: rounds
//   (-1)^negative * significand / 2^127 * 2^(exponent - 16383)
// to the nearest extended value, ties to even, and packs it. A significand below 2^127 is
// normalized first. The bits below the 64 kept ones decide the rounding; a caller that drops
// bits of an inexact value sets bit 0 (the sticky bit) in their place. A value below the
// normals is rounded once, at the denormals' last place, and may round up into the smallest
// normal; one of 2^16384 or more after rounding is an infinity.
Ext roundAndPack(bool negative, int exponent, Unsigned128 significand);

Ext add(Ext a, Ext b);
Ext subtract(Ext a, Ext b);
Ext multiply(Ext a, Ext b);
Ext divide(Ext a, Ext b);
Ext squareRoot(Ext x);

constexpr Ext negate(Ext x) {
  return Ext::fromFields(!x.negative(), x.biasedExponent(), x.significand());
}
constexpr Ext magnitude(Ext x) {
  return Ext::fromFields(false, x.biasedExponent(), x.significand());
}

constexpr Ext infinity(bool negative) {
  return Ext::fromFields(negative, Ext::MAX_EXPONENT, Ext::INTEGER_BIT);
}
// What an invalid operation gives on the x87 unit, the "real indefinite".
inline constexpr Ext DEFAULT_NAN = Ext::fromFields(true, Ext::MAX_EXPONENT, 0xC000000000000000);
// The largest finite value, (2 - 2^-63) * 2^16383.
inline constexpr Ext LARGEST = Ext::fromFields(false, Ext::MAX_EXPONENT - 1, ~std::uint64_t{0});

// A finite nonzero value as (-1)^negative * significand / 2^63 * 2^(exponent - 16383), with
// the significand's top bit set: a denormal gets an exponent below 1.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};
constexpr Unpacked unpack(Ext x) {
  const int shift = std::countl_zero(x.significand());
  const int exponent = x.biasedExponent() == 0 ? 1 : x.biasedExponent();
  return {x.negative(), exponent - shift, x.significand() << shift};
}

}  // namespace toe::extended
