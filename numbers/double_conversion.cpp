#include "numbers/double_conversion.h"

#include <cstdint>
#include <limits>

#include "numbers/detail/extended_arithmetic.h"

namespace toe {
namespace {

constexpr int FRACTION_BITS = 52;  // of a double, its leading 1 hidden
constexpr int DOUBLE_BIAS = 1023;
constexpr int MAX_BIASED = 2047;                               // infinities and NaNs
constexpr int LOWEST_PLACE = 1 - DOUBLE_BIAS - FRACTION_BITS;  // 2^-1074, the denormals' unit
constexpr std::uint64_t HIDDEN_BIT = std::uint64_t{1} << FRACTION_BITS;
constexpr std::uint64_t SIGN_BIT = std::uint64_t{1} << 63;
// Both formats place the significand's leading bit at 2^exponent; the extended one keeps
// 63 bits after it.
constexpr int EXTENDED_FRACTION_BITS = 63;

}  // namespace

Ext extendedOf(double x) {
  const std::uint64_t bits = bitsOfDouble(x);
  const bool negative = (bits & SIGN_BIT) != 0;
  const int biased = static_cast<int>((bits >> FRACTION_BITS) & MAX_BIASED);
  const std::uint64_t fraction = bits & (HIDDEN_BIT - 1);
  if (biased == MAX_BIASED) {
    return fraction == 0 ? extended::infinity(negative) : extended::DEFAULT_NAN;
  }
  if (biased == 0 && fraction == 0) return Ext::fromFields(negative, 0, 0);
  // value = significand * 2^(place), the significand a whole number
  std::uint64_t significand = biased == 0 ? fraction : fraction | HIDDEN_BIT;
  const int place = (biased == 0 ? 1 : biased) - DOUBLE_BIAS - FRACTION_BITS;
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  const int exponent = place + EXTENDED_FRACTION_BITS - shift;  // of the leading bit
  return Ext::fromFields(negative, static_cast<std::uint16_t>(exponent + Ext::EXPONENT_BIAS),
                         significand);
}

double nearestDouble(Ext x) {
  const bool negative = x.negative();
  const double signedZero = negative ? -0.0 : 0.0;
  if (x.isNaN()) return std::numeric_limits<double>::quiet_NaN();
  if (x.isInfinity())
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  if (x.isZero()) return signedZero;
  // |x| = significand * 2^(exponent - 63), the leading bit set.
  const extended::Unpacked u = extended::unpack(x);
  const int exponent = u.exponent - Ext::EXPONENT_BIAS;
  // The place of the double's last bit, and the extended bits that fall below it.
  const int place =
      exponent - FRACTION_BITS < LOWEST_PLACE ? LOWEST_PLACE : exponent - FRACTION_BITS;
  const int dropped = place - (exponent - EXTENDED_FRACTION_BITS);
  if (dropped > 64) return signedZero;  // below half the smallest denormal
  std::uint64_t kept = dropped == 64 ? 0 : u.significand >> dropped;
  const std::uint64_t rest = dropped == 0 ? 0 : u.significand << (64 - dropped);
  if (rest > SIGN_BIT || (rest == SIGN_BIT && (kept & 1) != 0)) ++kept;
  int lastPlace = place;
  if (kept == HIDDEN_BIT << 1) {  // carried out: 1.0 at the next power
    kept >>= 1;
    ++lastPlace;
  }
  std::uint64_t bits = kept;  // a denormal, or zero, keeps its exponent field 0
  if (kept >= HIDDEN_BIT) {
    const int biased = lastPlace - LOWEST_PLACE + 1;
    if (biased >= MAX_BIASED)
      return negative ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity();
    bits = static_cast<std::uint64_t>(biased) << FRACTION_BITS | (kept - HIDDEN_BIT);
  }
  return doubleWithBits(bits | (negative ? SIGN_BIT : 0));
}

}  // namespace toe
