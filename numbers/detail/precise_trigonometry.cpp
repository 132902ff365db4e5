#include "numbers/detail/precise_trigonometry.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "numbers/detail/big_integer.h"
#include "numbers/detail/extended_arithmetic.h"

namespace toe::detail {
namespace {

// Significant bits kept after each operation.
constexpr int KEPT_BITS = 320;

// Room for the widest intermediate: a product of two kept values, or a dividend widened by the
// kept bits, well under 1280 bits. Small, so that a series' dozen values fit a thread's stack.
using PreciseInteger = BasicBigInteger<40>;

// A nonnegative value m * 2^exponent, truncated to KEPT_BITS significant bits.
struct Precise {
  PreciseInteger m;
  int exponent = 0;
};

void truncate(Precise& x) {
  const int excess = x.m.bitLength() - KEPT_BITS;
  if (excess > 0) {
    x.m.shiftRight(excess);
    x.exponent += excess;
  }
}

// x < 2^magnitude(x); the lowest int for zero.
int magnitude(const Precise& x) { return x.m.isZero() ? INT_MIN : x.m.bitLength() + x.exponent; }

Precise fromExtended(Ext x) {
  const extended::Unpacked u = extended::unpack(x);
  return {PreciseInteger(u.significand), u.exponent - Ext::EXPONENT_BIAS - 63};
}

Ext toExtended(bool negative, const Precise& x) {
  if (x.m.isZero()) return Ext::fromFields(negative, 0, 0);
  return extended::roundAndPack(negative, x.m.bitLength() - 1 + x.exponent + Ext::EXPONENT_BIAS,
                                x.m.leadingBits());
}

Precise times(const Precise& a, const Precise& b) {
  Precise result{product(a.m, b.m), a.exponent + b.exponent};
  truncate(result);
  return result;
}

// a * factor / divisor, for small whole numbers.
Precise scaled(Precise a, std::uint32_t factor, std::uint32_t divisor) {
  a.m.multiplyAdd(factor, 0);
  // Widened first, so that the quotient still has all the kept bits and more.
  const int widening = std::max(32, KEPT_BITS + 64 - a.m.bitLength());
  a.m.shiftLeft(widening);
  a.exponent -= widening;
  a.m.divideBy(divisor);
  truncate(a);
  return a;
}

// a and b at the same exponent, the lower one's; a term below the other's kept bits is dropped.
bool aligned(Precise& a, Precise& b) {
  if (magnitude(b) < magnitude(a) - KEPT_BITS - 8) return false;
  if (a.exponent > b.exponent) {
    a.m.shiftLeft(a.exponent - b.exponent);
    a.exponent = b.exponent;
  } else {
    b.m.shiftLeft(b.exponent - a.exponent);
    b.exponent = a.exponent;
  }
  return true;
}

Precise plus(Precise a, Precise b) {
  if (magnitude(a) < magnitude(b)) std::swap(a, b);
  if (b.m.isZero() || !aligned(a, b)) return a;
  a.m.add(b.m);
  truncate(a);
  return a;
}

// a - b, for a >= b.
Precise minus(Precise a, Precise b) {
  if (b.m.isZero() || !aligned(a, b)) return a;
  a.m.subtract(b.m);
  truncate(a);
  return a;
}

// a / b for a nonzero b, by long division to KEPT_BITS + 1 bits of quotient.
Precise quotient(Precise a, const Precise& b) {
  if (a.m.isZero()) return a;
  const int shift = std::max(0, b.m.bitLength() + KEPT_BITS + 1 - a.m.bitLength());
  a.m.shiftLeft(shift);
  const int quotientBits = a.m.bitLength() - b.m.bitLength();
  PreciseInteger divisor = b.m;
  divisor.shiftLeft(quotientBits);
  PreciseInteger bits;
  longDivision(a.m, divisor, quotientBits, [&](bool one) { bits.multiplyAdd(2, one ? 1 : 0); });
  Precise result{bits, a.exponent - shift - b.exponent};
  truncate(result);
  return result;
}

const Precise ONE{PreciseInteger(1), 0};

// Sums the terms of an alternating series from `first`, each the last one times `next`, till
// they fall below the kept bits; the positive and the negative terms apart, so that every
// operation is on nonnegative values.
template <typename Next>
Precise alternatingSum(const Precise& first, Next next) {
  Precise positive = first, negative;
  Precise term = first;
  const int floor = magnitude(first) - KEPT_BITS - 8;
  for (int n = 1; !term.m.isZero() && magnitude(term) >= floor; ++n) {
    term = next(term, n);
    if (n % 2 == 1) {
      negative = plus(negative, term);
    } else {
      positive = plus(positive, term);
    }
  }
  return minus(positive, negative);
}

// sin r = r - r^3/3! + r^5/5! - ..., for 0 <= r <= pi/4.
Precise sine(const Precise& r) {
  const Precise square = times(r, r);
  return alternatingSum(r, [&](const Precise& term, int n) {
    const auto k = static_cast<std::uint32_t>(n);
    return scaled(times(term, square), 1, (2 * k) * (2 * k + 1));
  });
}

// cos r = 1 - r^2/2! + r^4/4! - ..., for 0 <= r <= pi/4.
Precise cosine(const Precise& r) {
  const Precise square = times(r, r);
  return alternatingSum(ONE, [&](const Precise& term, int n) {
    const auto k = static_cast<std::uint32_t>(n);
    return scaled(times(term, square), 1, (2 * k - 1) * (2 * k));
  });
}

// Euler's series: atan(y) = t0 * (1 + (2/3) z + (2*4)/(3*5) z^2 + ...) with t0 = y/(1 + y^2)
// and z = y^2/(1 + y^2). For y = 1/x the same t0 is x/(1 + x^2) and z = 1/(1 + x^2); z is at
// most 1/2 either way, so each term gains a bit at least.
Precise eulerSeries(const Precise& t0, const Precise& z) {
  Precise sum = t0, term = t0;
  const int floor = magnitude(t0) - KEPT_BITS - 8;
  for (std::uint32_t n = 1; !term.m.isZero() && magnitude(term) >= floor; ++n) {
    term = scaled(times(term, z), 2 * n, 2 * n + 1);
    sum = plus(sum, term);
  }
  return sum;
}

// pi/2 = 2 atan(1), Euler's series with t0 = z = 1/2.
const Precise& halfPi() {
  static const Precise value = [] {
    const Precise half{PreciseInteger(1), -1};
    Precise quarterPi = eulerSeries(half, half);
    ++quarterPi.exponent;
    return quarterPi;
  }();
  return value;
}

}  // namespace

Ext preciseSineInQuadrant(const PreciseReduction& reduced, bool negative) {
  Precise r;
  if (reduced.byQuadrants) {
    for (const std::uint64_t word : reduced.fraction) {
      r.m.shiftLeft(64);
      r.m.add(PreciseInteger(word));
    }
    r.exponent = -64 * static_cast<int>(reduced.fraction.size());
    r = times(r, halfPi());
  } else {
    r = fromExtended(reduced.magnitude);
  }
  // sin, cos, -sin, -cos in turn; sin(-r) = -sin r, cos(-r) = cos r.
  const bool odd = reduced.quadrant % 2 == 1;
  const Precise value = odd ? cosine(r) : sine(r);
  const bool flipped = (reduced.quadrant >= 2) != (!odd && reduced.negative);
  return toExtended(negative != flipped, value);
}

Ext preciseArctangent(Ext x) {
  const Precise y = fromExtended(x);
  const Precise square = times(y, y);
  const Precise inverse = quotient(ONE, plus(ONE, square));  // 1/(1 + x^2)
  const Precise t0 = times(y, inverse);
  if (x <= Ext(1)) return toExtended(false, eulerSeries(t0, times(square, inverse)));
  return toExtended(false, minus(halfPi(), eulerSeries(t0, inverse)));
}

}  // namespace toe::detail
