#include "numbers/decimal_digits.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace toe {
namespace {

// An unsigned integer of any size in base 10^9 limbs, least significant first: enough to
// hold the exact decimal value of any extended number.
class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint64_t value) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(value % BASE));
      value /= BASE;
    } while (value != 0);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % BASE);
      carry = product / BASE;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % BASE));
      carry /= BASE;
    }
  }

  // Multiplies by base^count, in the largest steps that fit a limb product.
  void multiplyByPower(std::uint32_t base, int count, std::uint32_t stepFactor, int stepCount) {
    for (; count >= stepCount; count -= stepCount) multiply(stepFactor);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= base;
    multiply(rest);
  }

  std::string toString() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text.append(DIGITS_PER_LIMB - part.size(), '0');
      text += part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t BASE = 1'000'000'000;
  static constexpr std::size_t DIGITS_PER_LIMB = 9;
  std::vector<std::uint32_t> limbs_;
};

// The largest powers of 2 and 5 whose product with a limb fits 64 bits: 2^29 and 5^13.
constexpr std::uint32_t TWO_TO_THE_29 = 1u << 29;
constexpr std::uint32_t FIVE_TO_THE_13 = 1'220'703'125u;

}  // namespace

bool addUnitInLastPlace(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

DecimalDigits toDecimalDigits(long double x) {
  DecimalDigits result;
  x = std::fabs(x);
  if (x == 0) return result;

  // x = significand * 2^binaryExponent exactly, with an odd significand.
  int binaryExponent = 0;
  auto significand = static_cast<std::uint64_t>(std::ldexp(std::frexp(x, &binaryExponent), 64));
  binaryExponent -= 64;
  while ((significand & 1) == 0) {
    significand >>= 1;
    ++binaryExponent;
  }

  // Exactly: x = integer * 10^decimalShift, since 2^-k = 5^k * 10^-k.
  DecimalInteger integer(significand);
  int decimalShift = 0;
  if (binaryExponent >= 0) {
    integer.multiplyByPower(2, binaryExponent, TWO_TO_THE_29, 29);
  } else {
    integer.multiplyByPower(5, -binaryExponent, FIVE_TO_THE_13, 13);
    decimalShift = binaryExponent;
  }
  std::string exact = integer.toString();
  result.exponent = static_cast<int>(exact.size()) - 1 + decimalShift;
  result.zero = false;

  if (exact.size() > DecimalDigits::COUNT) {
    const char next = exact[DecimalDigits::COUNT];
    const bool restNonZero =
        exact.find_first_not_of('0', DecimalDigits::COUNT + 1) != std::string::npos;
    const bool lastOdd = (exact[DecimalDigits::COUNT - 1] - '0') % 2 == 1;
    const bool roundUp = next > '5' || (next == '5' && (restNonZero || lastOdd));
    exact.resize(DecimalDigits::COUNT);
    if (roundUp && addUnitInLastPlace(exact)) {  // all nines: the next power of ten
      exact.resize(DecimalDigits::COUNT);
      ++result.exponent;
    }
  }
  exact.resize(DecimalDigits::COUNT, '0');
  for (int i = 0; i < DecimalDigits::COUNT; ++i) {
    result.digits[static_cast<std::size_t>(i)] = exact[static_cast<std::size_t>(i)];
  }
  return result;
}

}  // namespace toe
