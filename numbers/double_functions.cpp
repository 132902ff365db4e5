#include "numbers/double_functions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numbers/double_conversion.h"
#include "numbers/trigonometry.h"

namespace toe {
namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();
// From 2^52 on every double is a whole number.
constexpr double FIRST_WHOLE_ONLY = 0x1p52;

double magnitudeOf(double x) { return x < 0 ? -x : x; }

// x without its fraction; x itself from 2^52 on, and for an infinity or a NaN.
double truncated(double x) {
  return magnitudeOf(x) < FIRST_WHOLE_ONLY ? static_cast<double>(static_cast<long long>(x)) : x;
}

// The whole number nearest to x, halves away from zero, for |x| < 2^52: what truncation leaves
// is exact, and at a half or more of it the whole number one further out is the nearer.
long long nearestIntegerBelowTwoTo52(double x) {
  const long long whole = static_cast<long long>(x);
  const double fraction = x - static_cast<double>(whole);
  return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

// 2^n by its fields, for a normal power: -1022 <= n <= 1023.
double powerOfTwo(int n) { return doubleWithBits(static_cast<std::uint64_t>(n + 1023) << 52); }

// 1/n! for the series, n up to 18, each the nearest double to the exact quotient (n! is
// exact up to 18!), made when the program is compiled.
constexpr std::array<double, 19> INVERSE_FACTORIALS = [] {
  std::array<double, 19> inverse{};
  double factorial = 1;
  for (std::size_t n = 0; n < inverse.size(); ++n) {
    if (n > 1) factorial *= static_cast<double>(n);
    inverse[n] = 1 / factorial;
  }
  return inverse;
}();
constexpr double inverseFactorial(int n) { return INVERSE_FACTORIALS[static_cast<std::size_t>(n)]; }

// c0 + z*(c1 + z*(c2 + ...)) by Horner's rule, from the highest coefficient down: one product
// and one sum a step, and the steps written out, as the coefficients are known when the
// program is compiled.
constexpr double horner(double, double highest) { return highest; }
template <typename... Higher>
constexpr double horner(double z, double c, Higher... higher) {
  return horner(z, higher...) * z + c;
}

// 10^0 to 10^22 as products of tens, each exact (5^22 has 52 bits), so that 10^-n is one
// rounding of 1/10^n.
constexpr std::array<double, 23> EXACT_POWERS_OF_TEN = [] {
  std::array<double, 23> powers{};
  double power = 1;
  for (double& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// A sum or a difference and its rounding error, both exact.
struct TwoParts {
  double hi, lo;
};
TwoParts twoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}
// a*a and its rounding error, by splitting a into halves of 26 bits (no fused multiply-add).
TwoParts exactSquare(double a) {
  constexpr double SPLITTER = 0x1p27 + 1;
  const double scaled = SPLITTER * a;
  const double high = scaled - (scaled - a), low = a - high;
  const double square = a * a;
  return {square, ((high * high - square) + 2 * high * low) + low * low};
}

// ln 2 = LN2_HIGH + LN2_LOW: the high part has 42 bits, so that k*LN2_HIGH is exact for every
// |k| < 2^11 that the exponential meets.
constexpr double LN2_HIGH = 0x1.62e42fefa38p-1;
constexpr double LN2_LOW = 0x1.ef35793c7673p-45;
constexpr double INVERSE_LN2 = 0x1.71547652b82fep+0;
// e^x overflows above the first and is below half the smallest denormal under the second.
constexpr double OVERFLOW_ABOVE = 0x1.62e42fefa39efp+9;  // ln(DBL_MAX)
constexpr double ZERO_BELOW = -0x1.74910d52d3052p+9;     // ln(2^-1075)

// e^(hi + lo) for |hi| <= ln2/2 and lo a rounding error of hi: a series to r^13, whose
// remainder is below 2^-57; the small terms are summed before the 1.
double exponentialNearZero(double hi, double lo) {
  constexpr auto f = inverseFactorial;
  const double tail =
      horner(hi, f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9), f(10), f(11), f(12), f(13));
  const double small = hi * hi * tail + lo * (1 + hi);
  return 1 + (hi + small);
}

// pi/2 as four parts: the first three have at most 30 bits, so that k times each is exact for
// every |k| < 2^23, and the fourth is the rest, rounded.
constexpr double HALF_PI_1 = 0x1.921fb54p+0;
constexpr double HALF_PI_2 = 0x1.10b46118p-30;
constexpr double HALF_PI_3 = 0x1.313198ap-61;
constexpr double HALF_PI_4 = 0x1.701b839a25205p-92;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
constexpr double FAST_REDUCTION_BELOW = 8e6;  // k < 5.1e6 < 2^23

// sin(hi + lo) for |hi| <= pi/4 and lo a small correction: the series to r^17, whose
// remainder is below 2^-60 of the value.
double sineNearZero(double hi, double lo) {
  const double z = hi * hi;
  constexpr auto f = inverseFactorial;
  const double tail = horner(z, -f(3), f(5), -f(7), f(9), -f(11), f(13), -f(15), f(17));
  // sin(hi) + lo*cos(hi), the cosine to its first two terms.
  return hi + (hi * z * tail + lo * (1 - 0.5 * z));
}

// cos(hi + lo) in the same way, the series to r^18. The square of hi is taken exactly and
// 1 - hi^2/2 with its rounding error, as that difference is where the error would lie.
double cosineNearZero(double hi, double lo) {
  const TwoParts square = exactSquare(hi);
  const double z = square.hi;
  constexpr auto f = inverseFactorial;
  const double tail = horner(z, f(4), -f(6), f(8), -f(10), f(12), -f(14), f(16), -f(18));
  const double half = 0.5 * z;
  const double head = 1 - half;
  const double headError = (1 - head) - half;
  return head + ((headError - 0.5 * square.lo) + (z * z * tail - lo * hi));
}

double sineReduced(double x) {
  const long long quarterTurns = nearestIntegerBelowTwoTo52(x * TWO_OVER_PI);
  const double k = static_cast<double>(quarterTurns);
  // x - k*pi/2 as hi + lo: the first difference is exact (the two are within a factor of two
  // of each other once k is 1 or more), the next two are taken with their rounding errors.
  const double first = x - k * HALF_PI_1;
  const TwoParts second = twoSum(first, -(k * HALF_PI_2));
  const TwoParts third = twoSum(second.hi, -(k * HALF_PI_3));
  const double rest = (second.lo + third.lo) - k * HALF_PI_4;
  const TwoParts r = twoSum(third.hi, rest);
  // An odd quarter turn puts the cosine in the sine's place, a half turn changes the sign.
  const double value = quarterTurns & 1 ? cosineNearZero(r.hi, r.lo) : sineNearZero(r.hi, r.lo);
  return quarterTurns & 2 ? -value : value;
}

}  // namespace

double exponential(double x) {
  if (x != x) return x;
  if (x > OVERFLOW_ABOVE) return INFINITE;
  if (x < ZERO_BELOW) return 0;
  // x = k*ln2 + r, |r| <= ln2/2: the first difference is exact, the second kept with its
  // rounding error.
  const int n = static_cast<int>(nearestIntegerBelowTwoTo52(x * INVERSE_LN2));
  const double k = n;
  const double first = x - k * LN2_HIGH;
  const TwoParts r = twoSum(first, -(k * LN2_LOW));
  const double nearZero = exponentialNearZero(r.hi, r.lo);
  // Scaled by 2^k through the exponent field; in two steps where 2^k is not a normal double,
  // the first of them exact.
  if (n > 1023) return nearZero * powerOfTwo(1023) * powerOfTwo(n - 1023);
  if (n < -1022) return nearZero * powerOfTwo(n + 1022) * powerOfTwo(-1022);
  return nearZero * powerOfTwo(n);
}

double sine(double x) {
  if (magnitudeOf(x) < FAST_REDUCTION_BELOW) {
    if (x == 0) return x;  // with its sign
    return sineReduced(x);
  }
  if (x - x != 0) return x - x;  // an infinity or a NaN: NaN
  return nearestDouble(sinExtended(extendedOf(x)));
}

double wholeAtOrAbove(double x) {
  double whole = truncated(x);
  if (whole < x) whole += 1;
  return whole == 0 ? x * 0 : whole;
}

double nearestWhole(double x) {
  if (!(magnitudeOf(x) < FIRST_WHOLE_ONLY)) return x;
  const double whole = static_cast<double>(nearestIntegerBelowTwoTo52(x));
  return whole == 0 && x < 0 ? -0.0 : whole;
}

long long nearestInteger(double x) { return static_cast<long long>(nearestWhole(x)); }

double remainderOf(double x, double m) {
  double rest = magnitudeOf(x);
  if (rest < m) return x;
  // Long division in binary: m*2^j from the largest not above |x| down to m, each subtracted
  // where it fits. Each difference is exact, the two being within a factor of two.
  double multiple = m;
  while (multiple <= rest / 2) multiple *= 2;
  for (; multiple >= m; multiple /= 2) {
    if (rest >= multiple) rest -= multiple;
  }
  return x < 0 ? -rest : rest;
}

double powerOfTen(int n) {
  constexpr int LARGEST_EXACT = static_cast<int>(EXACT_POWERS_OF_TEN.size()) - 1;
  const int magnitude = n < 0 ? -n : n;
  double power = EXACT_POWERS_OF_TEN[static_cast<std::size_t>(std::min(magnitude, LARGEST_EXACT))];
  // Beyond the table each further product by 10 is rounded, one after the other.
  for (int k = LARGEST_EXACT; k < magnitude; ++k) power *= 10;
  return n < 0 ? 1 / power : power;
}

}  // namespace toe
