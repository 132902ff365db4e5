#include "numbers/decimal_digits.h"

#include <bit>
#include <cstdint>

#include "numbers/fast_decimal_digits.h"

namespace toe {
namespace {

// An unsigned integer in base 10^9 limbs, least significant first, in storage reserved once
// for the largest exact decimal value of any bit pattern: the smallest denormal's odd
// significand times 5^16445, 64 + 16445 * log2(5) = 38249 bits, which is 1280 limbs.
class DecimalInteger {
 public:
  static constexpr std::uint32_t BASE = 1'000'000'000;
  static constexpr int DIGITS_PER_LIMB = 9;
  static constexpr int CAPACITY = 1280;

  explicit DecimalInteger(std::uint64_t value) {
    do {
      limbs_[size_++] = static_cast<std::uint32_t>(value % BASE);
      value /= BASE;
    } while (value != 0);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product % BASE);
      carry = product / BASE;
    }
    while (carry != 0 && size_ < CAPACITY) {
      limbs_[size_++] = static_cast<std::uint32_t>(carry % BASE);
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

  int size() const { return size_; }
  std::uint32_t limb(int i) const { return limbs_[i]; }  // 0 is the least significant

 private:
  std::uint32_t limbs_[CAPACITY];
  int size_ = 0;
};

// The largest powers of 2 and 5 whose product with a limb fits 64 bits: 2^29 and 5^13.
constexpr std::uint32_t TWO_TO_THE_29 = 1u << 29;
constexpr std::uint32_t FIVE_TO_THE_13 = 1'220'703'125u;

// How many decimal digits a limb has without its leading zeros (one for zero).
int digitCount(std::uint32_t limb) {
  int count = 1;
  for (std::uint32_t bound = 10; count < DecimalInteger::DIGITS_PER_LIMB && limb >= bound;
       bound *= 10) {
    ++count;
  }
  return count;
}

// The lowest `width` decimal digits of a limb, most significant first, written from the last
// place back so that no digit is moved twice.
void writeLimb(std::uint32_t limb, int width, char* out) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + limb % 10);
    limb /= 10;
  }
}

}  // namespace

bool carryThroughNines(std::span<char> digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  return true;
}

bool addUnitInLastPlace(std::string& digits) {
  if (!carryThroughNines(digits)) return false;
  digits.insert(digits.begin(), '1');
  return true;
}

DecimalDigits toDecimalDigits(Ext x) {
  if (const std::optional<DecimalDigits> fast = fastDecimalDigits(x)) return *fast;
  return exactDecimalDigits(x);
}

DecimalDigits exactDecimalDigits(Ext x) {
  DecimalDigits result;
  std::uint64_t significand = x.significand();
  if (significand == 0) return result;

  // x = significand * 2^binaryExponent exactly, with an odd significand; a denormal's
  // exponent is that of the smallest normals.
  const int biased = x.biasedExponent() == 0 ? 1 : x.biasedExponent();
  int binaryExponent = biased - Ext::EXPONENT_BIAS - 63;
  const int trailingZeros = std::countr_zero(significand);
  significand >>= trailingZeros;
  binaryExponent += trailingZeros;

  // Exactly: x = integer * 10^decimalShift, since 2^-k = 5^k * 10^-k.
  DecimalInteger integer(significand);
  int decimalShift = 0;
  if (binaryExponent >= 0) {
    integer.multiplyByPower(2, binaryExponent, TWO_TO_THE_29, 29);
  } else {
    integer.multiplyByPower(5, -binaryExponent, FIVE_TO_THE_13, 13);
    decimalShift = binaryExponent;
  }

  // The leading digits, one limb at a time until the digit after the 18th is there; of the
  // rest only whether any is nonzero matters.
  constexpr int WANTED = DecimalDigits::COUNT + 1;
  char leading[WANTED + DecimalInteger::DIGITS_PER_LIMB];
  int top = integer.size() - 1;
  int count = digitCount(integer.limb(top));
  writeLimb(integer.limb(top), count, leading);
  const int totalDigits = count + DecimalInteger::DIGITS_PER_LIMB * top;
  int next = top - 1;
  for (; count < WANTED && next >= 0; --next) {
    writeLimb(integer.limb(next), DecimalInteger::DIGITS_PER_LIMB, leading + count);
    count += DecimalInteger::DIGITS_PER_LIMB;
  }
  bool restNonZero = false;
  for (int i = WANTED; i < count; ++i) restNonZero = restNonZero || leading[i] != '0';
  for (; next >= 0 && !restNonZero; --next) restNonZero = integer.limb(next) != 0;

  result.exponent = totalDigits - 1 + decimalShift;
  result.zero = false;
  for (int i = count; i < DecimalDigits::COUNT; ++i) leading[i] = '0';
  const std::span<char> kept(leading, DecimalDigits::COUNT);
  if (count > DecimalDigits::COUNT) {
    const char digit = leading[DecimalDigits::COUNT];
    const bool lastOdd = (kept.back() - '0') % 2 == 1;
    const bool roundUp = digit > '5' || (digit == '5' && (restNonZero || lastOdd));
    if (roundUp && carryThroughNines(kept)) {  // all nines: the next power of ten
      kept.front() = '1';
      ++result.exponent;
    }
  }
  for (int i = 0; i < DecimalDigits::COUNT; ++i) {
    result.digits[static_cast<std::size_t>(i)] = kept[static_cast<std::size_t>(i)];
  }
  return result;
}

}  // namespace toe
