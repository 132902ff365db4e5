#include "numbers/decimal_rounding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "numbers/decimal_digits.h"
#include "numbers/detail/big_integer.h"
#include "numbers/detail/eighteen_digits.h"
#include "numbers/detail/extended_arithmetic.h"
#include "numbers/detail/powers_of_five.h"
#include "numbers/detail/sixteen_digits.h"
#include "numbers/double_conversion.h"

namespace toe {
namespace {

// |x| * 10^decimals rounded to a whole number, a tie to even, from one 128-bit product: x is an
// odd significand m of at most 53 bits times 2^e, so the product is m * 5^decimals *
// 2^(e + decimals), and the bits shifted out decide the rounding. Nothing where 5^decimals is
// beyond 64 bits or the result reaches 10^16: it must have fewer digits than the 18 that the
// other way rounds through, so that both round the same exact value once.
std::optional<std::uint64_t> roundedUnits(double x, int decimals) {
  if (decimals < 0 || decimals > LARGEST_POWER_OF_5) return std::nullopt;
  const Ext exact = extendedOf(x);
  if (exact.biasedExponent() == Ext::MAX_EXPONENT) return std::nullopt;  // not finite
  if (exact.isZero()) return 0;
  const auto [significand, binaryExponent] = oddSignificandOf(exact);
  using extended::Unsigned128;
  const Unsigned128 product =
      Unsigned128{significand} * POWERS_OF_5[static_cast<std::size_t>(decimals)];
  const int shift = binaryExponent + decimals;
  if (shift >= 0) {
    if (128 - extended::countLeadingZeros(product) + shift > 64) return std::nullopt;
    const Unsigned128 whole = product << shift;
    if (whole >= TEN_TO_THE_16) return std::nullopt;
    return static_cast<std::uint64_t>(whole);
  }
  // Below 2^-12 of a unit: the product is under 2^116.
  if (-shift >= 128) return 0;
  const Unsigned128 whole = product >> -shift;
  const Unsigned128 rest = product & ((Unsigned128{1} << -shift) - 1);
  const Unsigned128 half = Unsigned128{1} << (-shift - 1);
  const Unsigned128 rounded = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
  if (rounded >= TEN_TO_THE_16) return std::nullopt;
  return static_cast<std::uint64_t>(rounded);
}

// units * 10^-decimals.
ExactlyRounded fromUnits(bool negative, std::uint64_t units, int decimals) {
  ExactlyRounded result;
  result.negative = negative;
  if (units == 0) return result;
  result.digits = std::to_string(units);
  result.exponent = static_cast<int>(result.digits.size()) - 1 - decimals;
  return result;
}

// The digit of `r` at the place 10^place, 0 beyond its digits.
char digitAt(const ExactlyRounded& r, int place) {
  const int index = r.exponent - place;
  return index >= 0 && index < static_cast<int>(r.digits.size())
             ? r.digits[static_cast<std::size_t>(index)]
             : '0';
}

// The sign of |x| - half * 10^power, exactly; x finite and not zero.
int compareWithDecimal(double x, std::uint64_t half, int power) {
  // |x| = significand * 2^binaryPower exactly, as an extended value holds it.
  const extended::Unpacked u = extended::unpack(extendedOf(x));
  const int binaryPower = u.exponent - Ext::EXPONENT_BIAS - 63;

  // 10^power = 2^power * 5^power: the fives go to the side where their power is positive.
  BigInteger left(u.significand), right(half);
  if (power >= 0) {
    right.multiplyByPowerOf5(power);
  } else {
    left.multiplyByPowerOf5(-power);
  }
  if (binaryPower >= power) {
    left.shiftLeft(binaryPower - power);
  } else {
    right.shiftLeft(power - binaryPower);
  }
  return compare(left, right);
}

// x's 18 correctly rounded digits cut to the first `kept` of them, or to none for kept <= 0.
// The 18th digit is already rounded, so the tail "5000..." alone cannot tell which way to
// go: then the exact value is compared with the tie itself.
ExactlyRounded roundedAt(double x, const DecimalDigits& d, int kept) {
  ExactlyRounded result;
  result.negative = x < 0;
  constexpr int COUNT = DecimalDigits::COUNT;
  if (d.zero || kept < 0) return result;  // below a tenth of the unit: rounds to zero
  const std::string all(d.digits.begin(), d.digits.end());
  if (kept >= COUNT) {
    result.digits = all + std::string(static_cast<std::size_t>(kept - COUNT), '0');
    result.exponent = d.exponent;
    return result;
  }
  std::string digits = all.substr(0, static_cast<std::size_t>(kept));
  const std::string tail = all.substr(static_cast<std::size_t>(kept));
  bool up = tail[0] > '5';
  if (tail[0] == '5') {
    if (tail.find_first_not_of('0', 1) != std::string::npos) {
      up = true;
    } else {
      // The tie is (10*K + 5) * 10^(exponent - kept), K the kept digits as an integer.
      std::uint64_t keptValue = 0;
      for (const char c : digits) keptValue = keptValue * 10 + static_cast<std::uint64_t>(c - '0');
      const int sign = compareWithDecimal(x, keptValue * 10 + 5, d.exponent - kept);
      up = sign > 0 || (sign == 0 && keptValue % 2 == 1);
    }
  }
  int exponent = d.exponent;
  // "999" becomes "1000", and nothing kept becomes a 1 in the next place up.
  if (up && addUnitInLastPlace(digits)) ++exponent;
  if (!up && digits.empty()) return result;
  result.digits = digits;
  result.exponent = exponent;
  return result;
}

}  // namespace

ExactlyRounded exactlyRoundedDigits(double x, int count) {
  ExactlyRounded result = roundedAt(x, toDecimalDigits(extendedOf(x)), count);
  // A carry into a new place leaves a zero beyond the count.
  if (result.digits.size() > static_cast<std::size_t>(count)) result.digits.pop_back();
  return result;
}

ExactlyRounded exactlyRoundedDecimals(double x, int decimals) {
  if (const std::optional<std::uint64_t> units = roundedUnits(x, decimals)) {
    return fromUnits(x < 0, *units, decimals);
  }
  const DecimalDigits d = toDecimalDigits(extendedOf(x));
  return roundedAt(x, d, d.exponent + 1 + decimals);
}

std::string plainDecimals(const ExactlyRounded& r, int decimals, char decimalSign) {
  std::string text = r.negative && !r.isZero() ? "-" : "";
  for (int place = std::max(r.exponent, 0); place >= 0; --place) text += digitAt(r, place);
  if (decimals > 0) {
    text += decimalSign;
    for (int place = -1; place >= -decimals; --place) text += digitAt(r, place);
  }
  return text;
}

std::string fixedText(double x, int decimals, char decimalSign) {
  return plainDecimals(exactlyRoundedDecimals(x, decimals), decimals, decimalSign);
}

}  // namespace toe
