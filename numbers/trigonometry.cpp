#include "numbers/trigonometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "numbers/two_over_pi.h"

namespace toe {
namespace {

__extension__ typedef unsigned __int128 Unsigned128;

// A value carried as the unevaluated sum hi + lo, |lo| at most half a unit of hi's last
// place: twice the precision of one extended value, with exact error terms (Dekker, Knuth).
struct Pair {
  long double hi, lo;
};

Pair quickTwoSum(long double a, long double b) {  // |a| >= |b|
  const long double sum = a + b;
  return {sum, b - (sum - a)};
}

Pair twoSum(long double a, long double b) {
  const long double sum = a + b;
  const long double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// Splits a 64-bit significand into two halves of 32 bits, whose products are exact.
Pair split(long double a) {
  constexpr long double SPLITTER = 4294967297.0L;  // 2^32 + 1
  const long double scaled = SPLITTER * a;
  const long double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

Pair twoProduct(long double a, long double b) {
  const long double product = a * b;
  const Pair x = split(a), y = split(b);
  return {product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Pair add(Pair x, Pair y) {
  Pair sum = twoSum(x.hi, y.hi);
  const Pair low = twoSum(x.lo, y.lo);
  sum = quickTwoSum(sum.hi, sum.lo + low.hi);
  return quickTwoSum(sum.hi, sum.lo + low.lo);
}

Pair multiply(Pair x, Pair y) {
  const Pair product = twoProduct(x.hi, y.hi);
  return quickTwoSum(product.hi, product.lo + (x.hi * y.lo + x.lo * y.hi));
}

Pair divide(Pair x, long double divisor) {
  const long double first = x.hi / divisor;
  const Pair back = twoProduct(first, divisor);
  const Pair rest = add(x, {-back.hi, -back.lo});
  return quickTwoSum(first, rest.hi / divisor);
}

// pi/2 as a pair: the extended value nearest to it and the remainder.
constexpr Pair PI_OVER_2 = {0xc90fdaa22168c235p-63L, -0xece675d1fc8f8cbbp-129L};

// Enough terms that the first one left out is below 2^-130 of the sum for |r| <= pi/4.
constexpr int SERIES_TERMS = 18;

struct SeriesCoefficients {
  std::array<Pair, SERIES_TERMS> sine;    // (-1)^j / (2j + 1)!
  std::array<Pair, SERIES_TERMS> cosine;  // (-1)^j / (2j)!
};

const SeriesCoefficients& coefficients() {
  static const SeriesCoefficients table = [] {
    SeriesCoefficients c{};
    Pair inverseFactorial{1, 0};  // 1/n!
    for (int n = 0; n < 2 * SERIES_TERMS; ++n) {
      if (n > 0) inverseFactorial = divide(inverseFactorial, static_cast<long double>(n));
      const Pair signed_ =
          (n / 2) % 2 ? Pair{-inverseFactorial.hi, -inverseFactorial.lo} : inverseFactorial;
      (n % 2 ? c.sine : c.cosine)[static_cast<std::size_t>(n / 2)] = signed_;
    }
    return c;
  }();
  return table;
}

Pair series(const std::array<Pair, SERIES_TERMS>& terms, Pair square) {
  Pair sum = terms.back();
  for (auto term = terms.rbegin() + 1; term != terms.rend(); ++term) {
    sum = add(multiply(sum, square), *term);
  }
  return sum;
}

Pair sinOfReduced(Pair r) { return multiply(r, series(coefficients().sine, multiply(r, r))); }
Pair cosOfReduced(Pair r) { return series(coefficients().cosine, multiply(r, r)); }

// |x| = r + quadrant * pi/2 + a multiple of 2*pi, with |r| <= pi/4.
struct Reduced {
  Pair r;
  int quadrant;
};

constexpr int FRACTION_BITS = 384;  // enough for the closest approach of any extended value
                                    // to a multiple of pi/2, with 128 bits to spare

Reduced reduce(long double magnitude) {
  if (magnitude <= 0.785L) return {{magnitude, 0}, 0};

  // magnitude = m * 2^e exactly; then magnitude * 2/pi is the sum over the words of 2/pi of
  // m * word * 2^(e - 32(i+1)). Words whose every bit lands at 2^2 or above add whole turns
  // and are skipped; words far below the fraction's last bit cannot reach it.
  int exponent = 0;
  const auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(magnitude, &exponent), 64));
  const int e = exponent - 64;
  const int first = std::max(0, (e - 2) / 32);
  const int last = std::min(static_cast<int>(std::size(detail::TWO_OVER_PI_WORDS)) - 1,
                            (e + 96 + FRACTION_BITS + 64) / 32 + 1);
  // A fixed-point sum, little-endian words, whose lowest bit weighs 2^lowest.
  const int lowest = e - 32 * (last + 1);
  // Room for the 96-bit products and their carries; what would carry past the top is whole
  // turns.
  std::vector<std::uint32_t> sum(static_cast<std::size_t>(last - first + 6), 0);
  for (int i = first; i <= last; ++i) {
    // m * word, 96 bits, added at word offset (last - i).
    Unsigned128 carry = static_cast<Unsigned128>(m) * detail::TWO_OVER_PI_WORDS[i];
    for (std::size_t at = static_cast<std::size_t>(last - i); carry != 0 && at < sum.size(); ++at) {
      carry += sum[at];
      sum[at] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
  }
  auto bit = [&](int index) {  // the bit of weight 2^(lowest + index)
    return (sum[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1u;
  };
  const int unitBit = -lowest;  // weight 2^0
  int quadrant = static_cast<int>(bit(unitBit) | (bit(unitBit + 1) << 1));

  // The fraction, 384 bits from 2^-1 down, in 64-bit words from the top.
  std::array<std::uint64_t, FRACTION_BITS / 64> fraction{};
  for (int k = 0; k < FRACTION_BITS; ++k) {
    if (bit(unitBit - 1 - k)) fraction[static_cast<std::size_t>(k / 64)] |= 1ULL << (63 - k % 64);
  }
  // From half a quadrant on, the nearer multiple of pi/2 is the next one: r is negative.
  const bool negative = fraction[0] >> 63;
  if (negative) {
    ++quadrant;
    // 1 - fraction, as the two's complement of the 384-bit number.
    bool borrow = true;
    for (auto word = fraction.rbegin(); word != fraction.rend(); ++word) {
      *word = ~*word + (borrow ? 1 : 0);
      borrow = borrow && *word == 0;
    }
  }
  // The leading 128 bits of the fraction as a pair, then times pi/2.
  int leading = 0;
  while (leading < FRACTION_BITS &&
         !((fraction[static_cast<std::size_t>(leading / 64)] >> (63 - leading % 64)) & 1))
    ++leading;
  auto bitsFrom = [&](int start) {  // 64 bits of the fraction from bit `start` down
    std::uint64_t value = 0;
    for (int k = start; k < start + 64; ++k) {
      const bool set =
          k < FRACTION_BITS && ((fraction[static_cast<std::size_t>(k / 64)] >> (63 - k % 64)) & 1);
      value = (value << 1) | (set ? 1 : 0);
    }
    return value;
  };
  const long double hi = std::ldexp(static_cast<long double>(bitsFrom(leading)), -leading - 64);
  const long double lo =
      std::ldexp(static_cast<long double>(bitsFrom(leading + 64)), -leading - 128);
  Pair r = multiply(quickTwoSum(hi, lo), PI_OVER_2);
  if (negative) r = {-r.hi, -r.lo};
  return {r, quadrant % 4};
}

}  // namespace

long double sinExtended(long double x) {
  const Reduced reduced = reduce(std::fabs(x));
  long double value = 0;
  switch (reduced.quadrant) {
    case 0:
      value = sinOfReduced(reduced.r).hi;
      break;
    case 1:
      value = cosOfReduced(reduced.r).hi;
      break;
    case 2:
      value = -sinOfReduced(reduced.r).hi;
      break;
    default:
      value = -cosOfReduced(reduced.r).hi;
      break;
  }
  return std::signbit(x) ? -value : value;
}

long double cosExtended(long double x) {
  const Reduced reduced = reduce(std::fabs(x));
  switch (reduced.quadrant) {
    case 0:
      return cosOfReduced(reduced.r).hi;
    case 1:
      return -sinOfReduced(reduced.r).hi;
    case 2:
      return -cosOfReduced(reduced.r).hi;
    default:
      return sinOfReduced(reduced.r).hi;
  }
}

}  // namespace toe
