#include "numbers/detail/extended_arithmetic.h"

#include <utility>

namespace toe::extended {
namespace {

constexpr std::uint64_t QUIET_BIT = std::uint64_t{1} << 62;
constexpr Unsigned128 HALF = Unsigned128{1} << 63;  // of the last kept place, in the low word

// Shifts right, folding every bit shifted out into bit 0.
Unsigned128 shiftRightSticky(Unsigned128 value, int count) {
  if (count <= 0) return value;
  if (count >= 128) return value != 0 ? 1 : 0;
  const bool lost = (value << (128 - count)) != 0;
  return (value >> count) | (lost ? 1 : 0);
}

// A NaN operand comes back quiet. Of two NaNs, as on the x87 unit: a quiet one wins over a
// signaling one, then the larger significand, then the positive sign. An operand that the unit
// refuses (an unnormal, a pseudo-infinity or pseudo-NaN) makes the default NaN, even beside a
// NaN.
bool isQuietableNaN(Ext x) {
  return x.biasedExponent() == Ext::MAX_EXPONENT && (x.significand() & Ext::INTEGER_BIT) != 0 &&
         x.significand() != Ext::INTEGER_BIT;
}
bool isRefused(Ext x) { return x.isNaN() && !isQuietableNaN(x); }
bool isQuiet(Ext x) { return (x.significand() & QUIET_BIT) != 0; }
Ext quiet(Ext x) {
  return Ext::fromFields(x.negative(), x.biasedExponent(), x.significand() | QUIET_BIT);
}
Ext nanResult(Ext a, Ext b) {
  if (isRefused(a) || isRefused(b)) return DEFAULT_NAN;
  const bool aNaN = isQuietableNaN(a), bNaN = isQuietableNaN(b);
  if (aNaN && bNaN) {
    if (isQuiet(a) != isQuiet(b)) return quiet(isQuiet(a) ? a : b);
    if (a.significand() != b.significand()) return quiet(a.significand() > b.significand() ? a : b);
    return quiet(a.negative() ? b : a);
  }
  return quiet(aNaN ? a : b);
}

// A finite value rounded again: the denormals stay, a pseudo-denormal becomes the normal it
// stands for.
Ext canonical(Ext x) {
  if (x.isZero()) return Ext::fromFields(x.negative(), 0, 0);
  const Unpacked u = unpack(x);
  return roundAndPack(u.negative, u.exponent, Unsigned128{u.significand} << 64);
}

// The sum of two finite nonzero values.
Ext addFinite(Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    std::swap(a, b);
  }
  // Both significands with their top bit at 126, so that a carry still fits; the smaller one
  // aligned to the larger. Below bit 62 there are 62 bits of room before the sticky bit.
  const Unsigned128 larger = Unsigned128{a.significand} << 63;
  const Unsigned128 smaller =
      shiftRightSticky(Unsigned128{b.significand} << 63, a.exponent - b.exponent);
  if (a.negative == b.negative) return roundAndPack(a.negative, a.exponent + 1, larger + smaller);
  const Unsigned128 difference = larger - smaller;
  if (difference == 0) return Ext(0);  // x - x is +0 when rounding to nearest
  return roundAndPack(a.negative, a.exponent + 1, difference);
}

Ext addSigned(Ext a, Ext b, bool flipB) {
  const bool bNegative = b.negative() != flipB;
  if (a.isNaN() || b.isNaN()) return nanResult(a, b);
  if (a.isInfinity() || b.isInfinity()) {
    if (a.isInfinity() && b.isInfinity() && a.negative() != bNegative) return DEFAULT_NAN;
    return a.isInfinity() ? a : infinity(bNegative);
  }
  if (b.isZero()) {
    // -0 + -0 is -0, and +0 + -0 is +0.
    if (a.isZero()) return Ext::fromFields(a.negative() && bNegative, 0, 0);
    return canonical(a);
  }
  if (a.isZero()) return canonical(Ext::fromFields(bNegative, b.biasedExponent(), b.significand()));
  Unpacked bUnpacked = unpack(b);
  bUnpacked.negative = bNegative;
  return addFinite(unpack(a), bUnpacked);
}

// floor(sqrt(radicand)) for a radicand of at least 2^126: Newton's iteration from above,
// started from the square root of the top 64 bits.
std::uint64_t integerSquareRoot(Unsigned128 radicand) {
  const auto top = static_cast<std::uint64_t>(radicand >> 64);
  std::uint64_t root = 0;  // floor(sqrt(top)), a bit at a time
  for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
    const std::uint64_t trial = root | bit;
    if (trial * trial <= top) root = trial;
  }
  // sqrt(radicand) < (root + 1) * 2^32: an estimate from above, which the iteration lowers
  // to the floor and then stops.
  Unsigned128 estimate = Unsigned128{root + 1} << 32;
  for (;;) {
    const Unsigned128 next = (estimate + radicand / estimate) / 2;
    if (next >= estimate) break;
    estimate = next;
  }
  return static_cast<std::uint64_t>(estimate);
}

// The low word that stands for the part of an exact quotient or root below its 64 bits, when
// only its place among 0, "below a half", a half and "above a half" matters.
std::uint64_t fractionCode(bool zero, int againstHalf) {
  if (zero) return 0;
  if (againstHalf < 0) return 1;
  return againstHalf == 0 ? static_cast<std::uint64_t>(HALF) : static_cast<std::uint64_t>(HALF) + 1;
}

}  // namespace

Ext roundAndPack(bool negative, int exponent, Unsigned128 significand) {
  if (significand == 0) return Ext::fromFields(negative, 0, 0);
  const int shift = countLeadingZeros(significand);
  significand <<= shift;
  exponent -= shift;
  if (exponent >= Ext::MAX_EXPONENT) return infinity(negative);
  if (exponent <= 0) {  // a denormal: rounded at its own last place
    significand = shiftRightSticky(significand, 1 - exponent);
    exponent = 0;
  }
  std::uint64_t kept = static_cast<std::uint64_t>(significand >> 64);
  const auto rest = static_cast<std::uint64_t>(significand);
  if (rest > HALF || (rest == HALF && (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // carried out of 64 bits: 1.0 at the next power of two
      kept = Ext::INTEGER_BIT;
      if (++exponent >= Ext::MAX_EXPONENT) return infinity(negative);
    }
  }
  // A denormal that rounded up to 2^-16382 is the smallest normal.
  if (exponent == 0 && (kept & Ext::INTEGER_BIT) != 0) exponent = 1;
  return Ext::fromFields(negative, static_cast<std::uint16_t>(exponent), kept);
}

Ext add(Ext a, Ext b) { return addSigned(a, b, false); }

Ext subtract(Ext a, Ext b) { return addSigned(a, b, true); }

Ext multiply(Ext a, Ext b) {
  const bool negative = a.negative() != b.negative();
  if (a.isNaN() || b.isNaN()) return nanResult(a, b);
  if (a.isInfinity() || b.isInfinity()) {
    if (a.isZero() || b.isZero()) return DEFAULT_NAN;
    return infinity(negative);
  }
  if (a.isZero() || b.isZero()) return Ext::fromFields(negative, 0, 0);
  const Unpacked x = unpack(a), y = unpack(b);
  // Two significands of [2^63, 2^64) make an exact product of [2^126, 2^128).
  return roundAndPack(negative, x.exponent + y.exponent - Ext::EXPONENT_BIAS + 1,
                      Unsigned128{x.significand} * y.significand);
}

Ext divide(Ext a, Ext b) {
  const bool negative = a.negative() != b.negative();
  if (a.isNaN() || b.isNaN()) return nanResult(a, b);
  if (a.isInfinity()) return b.isInfinity() ? DEFAULT_NAN : infinity(negative);
  if (b.isInfinity()) return Ext::fromFields(negative, 0, 0);
  if (b.isZero()) return a.isZero() ? DEFAULT_NAN : infinity(negative);
  if (a.isZero()) return Ext::fromFields(negative, 0, 0);
  const Unpacked x = unpack(a), y = unpack(b);
  // A 64-bit quotient of [2^63, 2^64): the dividend's significand moved up by 63 bits, or by
  // 64 when it is the smaller one.
  const bool smaller = x.significand < y.significand;
  const Unsigned128 dividend = Unsigned128{x.significand} << (smaller ? 64 : 63);
  const auto quotient = static_cast<std::uint64_t>(dividend / y.significand);
  const auto remainder = static_cast<std::uint64_t>(dividend % y.significand);
  const Unsigned128 twiceRemainder = Unsigned128{remainder} * 2;
  const int againstHalf = twiceRemainder < y.significand    ? -1
                          : twiceRemainder == y.significand ? 0
                                                            : 1;
  return roundAndPack(negative, x.exponent - y.exponent + Ext::EXPONENT_BIAS - (smaller ? 1 : 0),
                      (Unsigned128{quotient} << 64) | fractionCode(remainder == 0, againstHalf));
}

Ext squareRoot(Ext x) {
  if (x.isNaN()) return nanResult(x, x);
  if (x.isZero()) return x;  // sqrt(-0) is -0
  if (x.negative()) return DEFAULT_NAN;
  if (x.isInfinity()) return x;
  const Unpacked u = unpack(x);
  // x = m * 2^e with m in [1, 2); an odd e lends a factor 2 to m, so that the root's exponent
  // is e / 2 and the radicand, m * 2^126 or 2m * 2^126, has a root of 64 bits.
  const int e = u.exponent - Ext::EXPONENT_BIAS;
  const bool odd = (e & 1) != 0;
  const Unsigned128 radicand = Unsigned128{u.significand} << (odd ? 64 : 63);
  const std::uint64_t root = integerSquareRoot(radicand);
  const Unsigned128 remainder = radicand - Unsigned128{root} * root;
  // The root is never exactly half-way: (r + 1/2)^2 is not an integer.
  return roundAndPack(
      false, (odd ? e - 1 : e) / 2 + Ext::EXPONENT_BIAS,
      (Unsigned128{root} << 64) | fractionCode(remainder == 0, remainder > root ? 1 : -1));
}

}  // namespace toe::extended
