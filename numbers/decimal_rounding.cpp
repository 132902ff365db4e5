#include "numbers/decimal_rounding.h"

#include <cstdint>

#include "numbers/decimal_digits.h"
#include "numbers/detail/big_integer.h"
#include "numbers/detail/extended_arithmetic.h"
#include "numbers/double_conversion.h"

namespace toe {
namespace {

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
  const DecimalDigits d = toDecimalDigits(extendedOf(x));
  return roundedAt(x, d, d.exponent + 1 + decimals);
}

}  // namespace toe
