#include "waveforms/decimal_rounding.h"

#include <cstdint>
#include <vector>

#include "numbers/decimal_digits.h"
#include "numbers/double_conversion.h"

namespace toe {
namespace {

// An unsigned integer of any size in 32-bit limbs, least significant first: just enough to
// compare a double with a decimal tie exactly.
class WideInteger {
 public:
  explicit WideInteger(std::uint64_t value)
      : limbs_{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)} {}

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void multiplyByPowerOfFive(int count) {
    constexpr std::uint32_t FIVE_TO_THE_13 = 1'220'703'125u;  // the largest that fits a limb
    for (; count >= 13; count -= 13) multiply(FIVE_TO_THE_13);
    for (; count > 0; --count) multiply(5);
  }

  void shiftLeft(int bits) {
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    if (bits % 32 != 0) multiply(std::uint32_t{1} << (bits % 32));
  }

  friend int compare(WideInteger a, WideInteger b) {
    a.trim();
    b.trim();
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// The sign of |x| - half * 10^power, exactly; x finite and not zero.
int compareWithDecimal(double x, std::uint64_t half, int power) {
  // |x| = significand * 2^binaryPower, from the fields.
  const std::uint64_t bits = bitsOfDouble(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t significand = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int binaryPower = (biased == 0 ? 1 : biased) - 1075;

  // 10^power = 2^power * 5^power: the fives go to the side where their power is positive.
  WideInteger left(significand), right(half);
  if (power >= 0) {
    right.multiplyByPowerOfFive(power);
  } else {
    left.multiplyByPowerOfFive(-power);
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
