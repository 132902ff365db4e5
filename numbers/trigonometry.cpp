#include "numbers/trigonometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/detail/precise_trigonometry.h"
#include "numbers/detail/two_over_pi.h"

namespace toe {
namespace {

using extended::Unpacked;
using extended::Unsigned128;

constexpr int BIAS = Ext::EXPONENT_BIAS;

constexpr Unsigned128 wide(std::uint64_t hi, std::uint64_t lo) {
  return (Unsigned128{hi} << 64) | lo;
}

// A value carried with 128 significant bits, in the rounding exit's terms:
// (-1)^negative * significand / 2^127 * 2^(exponent - 16383), the significand's top bit set.
struct Wide {
  bool negative;
  int exponent;
  Unsigned128 significand;
};

Ext rounded(Wide x) { return extended::roundAndPack(x.negative, x.exponent, x.significand); }

// Ziv's rounding test. The 128-bit value is off by a few units of its last bit at most, so its
// rounding to 64 bits is safe unless the 64 bits below the rounding point lie within this many
// units of the half-way point 2^63; then the second step decides.
constexpr std::uint64_t UNSAFE_NEAR_HALF_WAY = std::uint64_t{1} << 24;
bool safeToRound(const Wide& x) {
  constexpr std::uint64_t HALF_WAY = std::uint64_t{1} << 63;
  const auto below = static_cast<std::uint64_t>(x.significand);
  const std::uint64_t distance = below >= HALF_WAY ? below - HALF_WAY : HALF_WAY - below;
  return distance >= UNSAFE_NEAR_HALF_WAY;
}

Wide normalized(bool negative, int exponent, Unsigned128 significand) {
  const int shift = extended::countLeadingZeros(significand);
  return {negative, exponent - shift, significand << shift};
}

Wide fromExtended(Ext x) {
  const Unpacked u = extended::unpack(x);
  return {u.negative, u.exponent, Unsigned128{u.significand} << 64};
}

// The top 128 bits of a 256-bit product.
Unsigned128 multiplyHigh(Unsigned128 a, Unsigned128 b) {
  const auto a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
  const auto b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
  const Unsigned128 low = Unsigned128{a0} * b0, cross1 = Unsigned128{a0} * b1,
                    cross2 = Unsigned128{a1} * b0;
  const Unsigned128 middle =
      (low >> 64) + static_cast<std::uint64_t>(cross1) + static_cast<std::uint64_t>(cross2);
  return Unsigned128{a1} * b1 + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
}

// One 64-bit digit of a long division in base 2^64: floor(r * 2^64 / d) and what remains,
// for a divisor with its top bit set and r below it. The estimate from the divisor's top word
// is at most two too large, and the exact 192-bit product corrects it.
struct QuotientDigit {
  std::uint64_t digit;
  Unsigned128 remainder;
};
QuotientDigit nextQuotientDigit(Unsigned128 r, Unsigned128 d) {
  const auto d1 = static_cast<std::uint64_t>(d >> 64), d0 = static_cast<std::uint64_t>(d);
  std::uint64_t q = static_cast<std::uint64_t>(r >> 64) >= d1 ? ~std::uint64_t{0}
                                                              : static_cast<std::uint64_t>(r / d1);
  // q * d as 192 bits, (productHigh, productLow), against r * 2^64, which is (r, 0).
  const Unsigned128 low = Unsigned128{q} * d0;
  Unsigned128 productHigh = Unsigned128{q} * d1 + (low >> 64);
  auto productLow = static_cast<std::uint64_t>(low);
  while (productHigh > r || (productHigh == r && productLow != 0)) {
    --q;
    const bool borrow = productLow < d0;
    productLow -= d0;
    productHigh -= Unsigned128{d1} + (borrow ? 1 : 0);
  }
  return {q, ((r - productHigh) << 64) - productLow};  // below d, so exact modulo 2^128
}

// a / b for nonzero a and b below 2^127, truncated to 128 significant bits, with a sticky
// bit: two digits of a long division in base 2^64.
Wide quotient(Unsigned128 a, Unsigned128 b) {
  const int aShift = extended::countLeadingZeros(a) - 1;
  const int bShift = extended::countLeadingZeros(b) - 1;
  Unsigned128 remainder = a << aShift;  // both with the top bit at 126
  const Unsigned128 divisor = b << bShift;
  int exponent = BIAS + bShift - aShift;
  if (remainder < divisor) {  // a quotient of [1, 2) from here on
    remainder <<= 1;
    --exponent;
  }
  // remainder / divisor * 2^127 = remainder * 2^128 / (2 * divisor), whose top bit is set.
  const QuotientDigit high = nextQuotientDigit(remainder, divisor << 1);
  const QuotientDigit low = nextQuotientDigit(high.remainder, divisor << 1);
  return {false, exponent, wide(high.digit, low.digit) | (low.remainder != 0 ? 1 : 0)};
}

// Series in 128-bit fixed point: a coefficient c is floor(c * 2^127), and the sum
// c0 - v * (c1 - v * (c2 - ...)) with 0 <= v < 1 in units of 2^-128. Every partial sum is
// positive, since each coefficient outweighs v times the next.
template <std::size_t N>
using Coefficients = std::array<Unsigned128, N>;

template <std::size_t N>
Unsigned128 alternatingSeries(const Coefficients<N>& c, Unsigned128 v) {
  Unsigned128 sum = c[N - 1];
  for (std::size_t j = N - 1; j-- > 0;) sum = c[j] - multiplyHigh(v, sum);
  return sum;
}

constexpr Unsigned128 ONE = Unsigned128{1} << 127;

// 1/n! for n = first, first + 2, ... (first 0 or 1): floor(floor(2^127 / (n-1)!) / n) is
// floor(2^127 / n!).
template <std::size_t N>
constexpr Coefficients<N> inverseFactorials(int first) {
  Coefficients<N> c{};
  c[0] = ONE;  // 1/0! or 1/1!
  Unsigned128 inverse = ONE;
  for (int n = 2, j = 1; j < static_cast<int>(N); ++n) {
    inverse /= static_cast<unsigned>(n);
    if (n % 2 == first) c[static_cast<std::size_t>(j++)] = inverse;
  }
  return c;
}

// Enough terms that the first one left out is below 2^-130 for |r| <= pi/4.
constexpr int TRIGONOMETRIC_TERMS = 18;
constexpr Coefficients<TRIGONOMETRIC_TERMS> SINE = inverseFactorials<TRIGONOMETRIC_TERMS>(1);
constexpr Coefficients<TRIGONOMETRIC_TERMS> COSINE = inverseFactorials<TRIGONOMETRIC_TERMS>(0);

// 1/(2j + 1); enough terms that the first one left out is below 2^-130 for |u| <= 1/32.
constexpr int ARCTANGENT_TERMS = 13;
constexpr Coefficients<ARCTANGENT_TERMS> ARCTANGENT = [] {
  Coefficients<ARCTANGENT_TERMS> c{};
  c[0] = ONE;
  for (std::size_t j = 1; j < c.size(); ++j) c[j] = ONE / (2 * j + 1);
  return c;
}();

// r^2 for |r| < 1, in units of 2^-128.
Unsigned128 square(const Wide& r) {
  const int shift = 2 * (BIAS - r.exponent) - 2;  // r^2 = high(R * R) * 2^-126 * 2^(2(e - BIAS))
  if (shift >= 128) return 0;
  return multiplyHigh(r.significand, r.significand) >> shift;
}

// r * (c0 - r^2 c1 + r^4 c2 - ...), for the odd series of sine and arctangent.
template <std::size_t N>
Wide oddSeries(const Coefficients<N>& c, const Wide& r) {
  const Unsigned128 sum = alternatingSeries(c, square(r));
  return normalized(r.negative, r.exponent + 1, multiplyHigh(r.significand, sum));
}

Wide sinOfReduced(const Wide& r) { return oddSeries(SINE, r); }
Wide cosOfReduced(const Wide& r) {
  return normalized(false, BIAS, alternatingSeries(COSINE, square(r)));
}

// pi/2 to 128 bits, 0x1.921fb54442d18469898cc51701b839a2...
constexpr Unsigned128 PI_OVER_2 = wide(0xc90fdaa22168c234, 0xc4c6628b80dc1cd1);

// |x| = r + quadrant * pi/2 + a multiple of 2*pi, with |r| <= pi/4; and the same to 384 bits,
// for the second step.
struct Reduced {
  Wide r;
  int quadrant;
  // What the second step starts from; a reduction in words keeps none (the second step is
  // rare, and makes it from the full reduction then).
  detail::PreciseReduction precise;
  bool preciseKept = true;
};

constexpr int FRACTION_WORDS = 6;  // 384 bits: enough for the closest approach of any
                                   // extended value to a multiple of pi/2, with 128 to spare
constexpr int FRACTION_BITS = 64 * FRACTION_WORDS;
// Below this the argument is its own reduction: the extended value nearest to 0.785.
constexpr Ext UNREDUCED_UP_TO = Ext::fromFields(false, 0x3FFE, 0xc8f5c28f5c28f5c3);

// The products of the significand with the words of 2/pi that reach the fraction, summed
// exactly in 32-bit words, least significant first.
class TurnsSum {
 public:
  // 19 words of 2/pi at most reach the fraction, each product spans 3 words, and a carry may
  // run 3 further.
  static constexpr int WORDS = 25;

  TurnsSum(std::uint64_t m, int first, int last) {
    for (int i = first; i <= last; ++i) {
      // m * word, 96 bits, added at word offset (last - i).
      Unsigned128 carry = Unsigned128{m} * detail::TWO_OVER_PI_WORDS[i];
      for (int at = last - i; carry != 0 && at < WORDS; ++at) {
        carry += words_[static_cast<std::size_t>(at)];
        words_[static_cast<std::size_t>(at)] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
      }
    }
  }

  // The 64 bits from bit `lowest` (of weight 2^(lowest bit's weight + lowest)) up.
  std::uint64_t bitsFrom(int lowest) const {
    const int at = lowest / 32;
    auto word = [&](int i) -> Unsigned128 {
      return i < WORDS ? words_[static_cast<std::size_t>(i)] : 0;
    };
    const Unsigned128 window = word(at) | (word(at + 1) << 32) | (word(at + 2) << 64);
    return static_cast<std::uint64_t>(window >> (lowest % 32));
  }

 private:
  std::array<std::uint32_t, WORDS> words_{};
};

// The same reduction for a magnitude below 2^64, as the report's angles are, with five 64-bit
// words of 2/pi: their products with the significand, summed exactly, end 2^-320 or lower,
// so the omitted words change the sum by less than 2^-256, a carry into the 64 bits below
// the first 192 of the fraction at most. Where those 64 bits are neither all zeros nor all
// ones, no such carry reaches the 192 bits and the rest is not zero, so the 192 bits (or, for
// a negative r, their complement) and the quadrant are those of the full reduction; and when
// the fraction's leading one lies within its first 64 bits, its 128 leading bits, and so r,
// are too. Nothing otherwise, and the full reduction decides.
std::optional<Reduced> reduceInWords(const Unpacked& u) {
  const int e = u.exponent - BIAS - 63;  // magnitude = significand * 2^e
  if (e > 0) return std::nullopt;
  constexpr int WORDS = 5;
  // S = significand * (the first five words of 2/pi as one 320-bit number), in six limbs.
  std::array<std::uint64_t, WORDS + 1> limbs{};
  for (int j = 0; j < WORDS; ++j) {
    const std::uint64_t word = (std::uint64_t{detail::TWO_OVER_PI_WORDS[2 * j]} << 32) |
                               detail::TWO_OVER_PI_WORDS[2 * j + 1];
    Unsigned128 carry = Unsigned128{u.significand} * word;
    for (int at = WORDS - 1 - j; carry != 0 && at <= WORDS; ++at) {
      carry += limbs[static_cast<std::size_t>(at)];
      limbs[static_cast<std::size_t>(at)] = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
  }
  // S's lowest bit weighs 2^(e - 320); the bit of weight 2^0 is bit 320 - e.
  auto bitsFrom = [&](int lowest) {  // the 64 bits of S from bit `lowest` up
    const int at = lowest / 64, shift = lowest % 64;
    auto limb = [&](int i) { return i <= WORDS ? limbs[static_cast<std::size_t>(i)] : 0; };
    if (shift == 0) return limb(at);
    return (limb(at) >> shift) | (limb(at + 1) << (64 - shift));
  };
  const int unitBit = 64 * WORDS - e;
  int quadrant = static_cast<int>(bitsFrom(unitBit) & 3);
  std::array<std::uint64_t, 3> fraction{};
  for (int w = 0; w < 3; ++w) {
    fraction[static_cast<std::size_t>(w)] = bitsFrom(unitBit - 64 * (w + 1));
  }
  const std::uint64_t guard = bitsFrom(unitBit - 256);
  if (guard == 0 || guard == ~std::uint64_t{0}) return std::nullopt;
  const bool negative = fraction[0] >> 63;
  if (negative) {
    ++quadrant;
    for (std::uint64_t& word : fraction) word = ~word;  // the rest below is not zero
  }
  if (fraction[0] == 0) return std::nullopt;
  const int leading = std::countl_zero(fraction[0]);
  auto from = [&](int w) {  // 64 bits from bit `leading` of word w down
    if (leading == 0) return fraction[static_cast<std::size_t>(w)];
    return (fraction[static_cast<std::size_t>(w)] << leading) |
           (fraction[static_cast<std::size_t>(w + 1)] >> (64 - leading));
  };
  const Unsigned128 leadingBits = wide(from(0), from(1));
  const Wide r = normalized(negative, BIAS - leading, multiplyHigh(leadingBits, PI_OVER_2));
  return Reduced{r, quadrant % 4, {}, false};
}

// The whole reduction: the fraction of magnitude * 2/pi to 384 bits, and what the second step
// needs of it.
Reduced reduceFully(Ext magnitude) {
  // magnitude = m * 2^e exactly; then magnitude * 2/pi is the sum over the words of 2/pi of
  // m * word * 2^(e - 32(i+1)). Words whose every bit lands at 2^2 or above add whole turns
  // and are skipped; words far below the fraction's last bit cannot reach it.
  const Unpacked u = extended::unpack(magnitude);
  const int e = u.exponent - BIAS - 63;
  const int first = std::max(0, (e - 2) / 32);
  const int last = std::min(static_cast<int>(std::size(detail::TWO_OVER_PI_WORDS)) - 1,
                            (e + 96 + FRACTION_BITS + 64) / 32 + 1);
  const TurnsSum sum(u.significand, first, last);
  // The sum's lowest bit weighs 2^(e - 32(last + 1)); the bit of weight 2^0:
  const int unitBit = 32 * (last + 1) - e;
  int quadrant = static_cast<int>(sum.bitsFrom(unitBit) & 3);

  // The fraction, 384 bits from 2^-1 down, 64 at a time.
  std::array<std::uint64_t, FRACTION_WORDS> fraction{};
  for (int w = 0; w < FRACTION_WORDS; ++w) {
    fraction[static_cast<std::size_t>(w)] = sum.bitsFrom(unitBit - 64 * (w + 1));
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
  // The leading 128 bits of the fraction, then times pi/2.
  int leading = 0;
  while (leading < FRACTION_BITS && fraction[static_cast<std::size_t>(leading / 64)] == 0) {
    leading += 64;
  }
  if (leading < FRACTION_BITS) {
    leading += std::countl_zero(fraction[static_cast<std::size_t>(leading / 64)]);
  }
  auto fractionWord = [&](int i) -> std::uint64_t {
    return i < FRACTION_WORDS ? fraction[static_cast<std::size_t>(i)] : 0;
  };
  auto bitsFrom = [&](int start) {  // 64 bits of the fraction from bit `start` down
    const int at = start / 64, shift = start % 64;
    if (shift == 0) return fractionWord(at);
    return (fractionWord(at) << shift) | (fractionWord(at + 1) >> (64 - shift));
  };
  const Unsigned128 leadingBits = wide(bitsFrom(leading), bitsFrom(leading + 64));
  // fraction = leadingBits * 2^(-leading - 128), pi/2 = PI_OVER_2 * 2^-127.
  const Wide r = normalized(negative, BIAS - leading, multiplyHigh(leadingBits, PI_OVER_2));
  detail::PreciseReduction precise;
  precise.byQuadrants = true;
  precise.fraction = fraction;
  precise.negative = negative;
  return {r, quadrant % 4, precise};
}

// The first step's reduction: an argument below a quarter turn is its own, one below 2^64
// takes five words of 2/pi wherever they settle it, any other the whole reduction.
Reduced reduce(Ext magnitude) {
  if (magnitude <= UNREDUCED_UP_TO) {
    detail::PreciseReduction precise;
    precise.magnitude = magnitude;
    return {fromExtended(magnitude), 0, precise};
  }
  if (const std::optional<Reduced> inWords = reduceInWords(extended::unpack(magnitude))) {
    return *inWords;
  }
  return reduceFully(magnitude);
}

// atan(k/16) for k = 0 to 16, in units of 2^-128.
constexpr Unsigned128 ARCTANGENT_OF_SIXTEENTHS[] = {
    wide(0x0000000000000000, 0x0000000000000000), wide(0x0ffaaddb967ef4e3, 0x6cb2792dc0e2e0d5),
    wide(0x1fd5ba9aac2f6dc6, 0x5912f313e7d111df), wide(0x2f72f6979cb6044d, 0x1ec2d3e207271d22),
    wide(0x3eb6ebf25901bac5, 0x5b71e7bd7de885f9), wide(0x4d89dcdc1faf2f34, 0xe2d5da4c693d7994),
    wide(0x5bd86507937bc239, 0xc55190916e7f2242), wide(0x6993bb0f308ff2db, 0x213e4af4800f389b),
    wide(0x76b19c1586ed3da2, 0xb7f222f65e1d4682), wide(0x832bf4a6d9867e2a, 0x4b6a09cb61a515c1),
    wide(0x8f005d5ef7f59f9b, 0x5c835e1665c43748), wide(0x9a2f80e671bdda20, 0x4226f8e2204ff3bd),
    wide(0xa4bc7d1934f70924, 0x19a87f2a457dac9f), wide(0xaeac4c38b4d8c080, 0x14725e2f3e52070a),
    wide(0xb8053e2bc2319e73, 0xcb2da55210a4443d), wide(0xc0ce85b8ac526640, 0x89dd62c46e92fa25),
    wide(0xc90fdaa22168c234, 0xc4c6628b80dc1cd1),
};

// A value below 1 in units of 2^-128, truncated.
Unsigned128 toFixed(const Wide& x) {
  const int shift = BIAS - 1 - x.exponent;
  return shift >= 128 ? 0 : x.significand >> shift;
}

// atan(x) = atan(k/16) + atan(u) with u = (x - k/16) / (1 + x k/16), |u| <= 1/32, for x
// within [1/32, 1]; over 1, atan(x) = pi/2 - atan(1/x). The numerator and denominator of u,
// multiplied by 2^(63 - e), are integers, so that u is one exact division away.
Wide atanOfMagnitude(const Unpacked& x) {
  const int e = x.exponent - BIAS;  // x = significand * 2^(e - 63)
  const Unsigned128 m = x.significand;
  if (e <= -6) {  // below 1/32: the series of x itself
    return oddSeries(ARCTANGENT, Wide{false, x.exponent, m << 64});
  }
  Unsigned128 angle = 0;  // atan(x) or atan(1/x), in units of 2^-128
  if (e >= 5) {           // at or over 32: 1/x is at most 1/32
    angle = toFixed(oddSeries(ARCTANGENT, [&] {
      Wide inverse = quotient(Unsigned128{1} << 63, m);
      inverse.exponent -= e;
      return inverse;
    }()));
  } else {
    const Unsigned128 unit = Unsigned128{1} << (63 - e);  // 1, times 2^(63 - e)
    const bool below1 = e < 0;
    // The table's k nearest to 16x, or to 16/x.
    const auto k =
        static_cast<unsigned>(below1 ? (16 * m + unit / 2) / unit : (32 * unit + m) / (2 * m));
    const Unsigned128 numeratorPlus = below1 ? 16 * m : 16 * unit;
    const Unsigned128 numeratorMinus = below1 ? k * unit : k * m;
    const Unsigned128 denominator = below1 ? 16 * unit + k * m : 16 * m + k * unit;
    angle = ARCTANGENT_OF_SIXTEENTHS[k];
    if (numeratorPlus != numeratorMinus) {
      const bool uNegative = numeratorPlus < numeratorMinus;
      Wide u = quotient(uNegative ? numeratorMinus - numeratorPlus : numeratorPlus - numeratorMinus,
                        denominator);
      const Unsigned128 atanU = toFixed(oddSeries(ARCTANGENT, u));
      angle = uNegative ? angle - atanU : angle + atanU;
    }
    if (below1) return normalized(false, BIAS - 1, angle);
  }
  // pi/2 - angle, in units of 2^-127.
  return normalized(false, BIAS, PI_OVER_2 - (angle >> 1));
}

// sin(r + quadrant * pi/2) from the reduced argument: sin, cos, -sin, -cos in turn.
Wide sineInQuadrant(const Reduced& reduced, int quadrant) {
  Wide value = quadrant % 2 == 0 ? sinOfReduced(reduced.r) : cosOfReduced(reduced.r);
  if (quadrant % 4 >= 2) value.negative = !value.negative;
  return value;
}

// Each function's first step, and its second wherever Ziv's test asks for it or the caller
// wants the second step alone.
enum class Steps { AsNeeded, SecondOnly };

Ext sine(Ext x, Steps steps) {
  if (x.isNaN()) return extended::add(x, x);  // the NaN, quiet
  if (x.isInfinity()) return extended::DEFAULT_NAN;
  if (x.isZero()) return x;
  Reduced reduced = reduce(extended::magnitude(x));
  Wide value = sineInQuadrant(reduced, reduced.quadrant);
  if (x.negative()) value.negative = !value.negative;
  if (steps == Steps::AsNeeded && safeToRound(value)) return rounded(value);
  if (!reduced.preciseKept) reduced = reduceFully(extended::magnitude(x));
  reduced.precise.quadrant = reduced.quadrant;
  return detail::preciseSineInQuadrant(reduced.precise, x.negative());
}

// cos|x| = sin(|x| + pi/2): one quadrant on.
Ext cosine(Ext x, Steps steps) {
  if (x.isNaN()) return extended::add(x, x);  // the NaN, quiet
  if (x.isInfinity()) return extended::DEFAULT_NAN;
  if (x.isZero()) return Ext(1);
  Reduced reduced = reduce(extended::magnitude(x));
  const Wide value = sineInQuadrant(reduced, reduced.quadrant + 1);
  if (steps == Steps::AsNeeded && safeToRound(value)) return rounded(value);
  if (!reduced.preciseKept) reduced = reduceFully(extended::magnitude(x));
  reduced.precise.quadrant = (reduced.quadrant + 1) % 4;
  return detail::preciseSineInQuadrant(reduced.precise, false);
}

Ext arctangent(Ext x, Steps steps) {
  if (x.isNaN()) return extended::add(x, x);  // the NaN, quiet
  if (x.isZero()) return x;
  if (x.isInfinity()) return rounded(Wide{x.negative(), BIAS, PI_OVER_2});
  const Ext magnitude = extended::magnitude(x);
  const Wide value = atanOfMagnitude(extended::unpack(magnitude));
  const Ext angle = steps == Steps::AsNeeded && safeToRound(value)
                        ? rounded(value)
                        : detail::preciseArctangent(magnitude);
  return x.negative() ? extended::negate(angle) : angle;
}

}  // namespace

Ext sinExtended(Ext x) { return sine(x, Steps::AsNeeded); }
Ext cosExtended(Ext x) { return cosine(x, Steps::AsNeeded); }
Ext atanExtended(Ext x) { return arctangent(x, Steps::AsNeeded); }

namespace detail {

Ext sinSecondStep(Ext x) { return sine(x, Steps::SecondOnly); }
Ext cosSecondStep(Ext x) { return cosine(x, Steps::SecondOnly); }
Ext atanSecondStep(Ext x) { return arctangent(x, Steps::SecondOnly); }

}  // namespace detail
}  // namespace toe
