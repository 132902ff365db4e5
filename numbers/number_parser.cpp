#include "numbers/number_parser.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "numbers/extended_arithmetic.h"

namespace toe {
namespace {

constexpr long EXPONENT_BOUND = 4998;
// Exponent digits beyond this many are saturated; the value is then out of bounds anyway.
constexpr long EXPONENT_SATURATION = 1'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ == text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  bool take(char c) {
    if (peek() != c || atEnd()) return false;
    ++pos_;
    return true;
  }
  std::string_view takeDigits() {
    const std::size_t start = pos_;
    while (!atEnd() && isDigit(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // Hexadecimal digits as a saturated value; nothing when there is none.
  std::optional<long> takeHexNumber() {
    long value = 0;
    bool any = false;
    for (int digit; !atEnd() && (digit = hexValue(text_[pos_])) >= 0; ++pos_, any = true) {
      value = std::min(value * 16 + digit, EXPONENT_SATURATION);
    }
    if (!any) return std::nullopt;
    return value;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

long saturatedDecimal(std::string_view digits) {
  long value = 0;
  for (char c : digits) value = std::min(value * 10 + (c - '0'), EXPONENT_SATURATION);
  return value;
}

// An unsigned integer in 32-bit limbs, least significant first, in storage reserved once:
// enough for every value the conversion below makes, the largest being under 10^4934
// (16391 bits).
class BinaryInteger {
 public:
  static constexpr int CAPACITY = 520;

  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size_; ++i) {
      carry += std::uint64_t{limbs_[i]} * factor;
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  void multiplyByPowerOf5(int count) {
    constexpr std::uint32_t FIVE_TO_THE_13 = 1'220'703'125u;
    for (; count >= 13; count -= 13) multiplyAdd(FIVE_TO_THE_13, 0);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= 5;
    multiplyAdd(rest, 0);
  }

  void shiftLeft(int bits) {
    if (size_ == 0 || bits <= 0) return;
    const int whole = bits / 32, part = bits % 32;
    limbs_[size_ + whole] = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t moved = std::uint64_t{limbs_[i]} << part;
      limbs_[i + whole + 1] |= static_cast<std::uint32_t>(moved >> 32);
      limbs_[i + whole] = static_cast<std::uint32_t>(moved);
    }
    for (int i = 0; i < whole; ++i) limbs_[i] = 0;
    size_ += whole + 1;
    trim();
  }

  void shiftRightByOne() {
    for (int i = 0; i < size_; ++i) {
      const std::uint32_t above = i + 1 < size_ ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> 1) | (above << 31);
    }
    trim();
  }

  // *this -= other, which is not larger.
  void subtract(const BinaryInteger& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
      if (i < other.size_) difference -= other.limbs_[i];
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim();
  }

  bool isZero() const { return size_ == 0; }
  int bitLength() const {
    return size_ == 0 ? 0 : 32 * size_ - std::countl_zero(limbs_[size_ - 1]);
  }

  // The top 128 bits, the leading one at bit 127, with the bits below folded into bit 0.
  extended::Unsigned128 leadingBits() const {
    const int lowest = std::max(bitLength() - 128, 0);
    const auto significand =
        (extended::Unsigned128{bitsFrom(lowest + 64)} << 64) | bitsFrom(lowest);
    bool below = (limb(lowest / 32) & ((std::uint32_t{1} << (lowest % 32)) - 1)) != 0;
    for (int i = 0; i < lowest / 32 && !below; ++i) below = limbs_[i] != 0;
    return (significand << std::clamp(128 - bitLength(), 0, 127)) | (below ? 1 : 0);
  }

  friend int compare(const BinaryInteger& a, const BinaryInteger& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }
  std::uint32_t limb(int i) const { return i < size_ ? limbs_[i] : 0; }
  // The 64 bits from bit `lowest` up.
  std::uint64_t bitsFrom(int lowest) const {
    const int at = lowest / 32;
    const extended::Unsigned128 window = limb(at) | (std::uint64_t{limb(at + 1)} << 32) |
                                         (extended::Unsigned128{limb(at + 2)} << 64);
    return static_cast<std::uint64_t>(window >> (lowest % 32));
  }
  std::uint32_t limbs_[CAPACITY + 1];
  int size_ = 0;
};

// Significant digits beyond this many count only as nonzero or not: a token from the console
// is at most 64 characters, so for every one the value is exact.
constexpr int MAX_SIGNIFICANT_DIGITS = 768;
// A value of 10^4934 or more overflows, one below 10^-4952 (under half the smallest
// denormal, 2^-16446) is zero; between them the integers stay within their capacity.
constexpr long OVERFLOW_FROM_DECIMAL_EXPONENT = 4934;
constexpr long ZERO_BELOW_DECIMAL_EXPONENT = -4952;

// The digits of the integer and fraction parts, leading zeros skipped, as one sequence.
class DigitSequence {
 public:
  DigitSequence(std::string_view integer, std::string_view fraction)
      : integer_(integer), fraction_(fraction) {}
  std::size_t size() const { return integer_.size() + fraction_.size(); }
  char operator[](std::size_t i) const {
    return i < integer_.size() ? integer_[i] : fraction_[i - integer_.size()];
  }

 private:
  std::string_view integer_, fraction_;
};

// digits * 10^exponent rounded to the nearest extended value, ties to even; an infinity when
// that is beyond the largest. Exact integers throughout: the digits times 5^exponent, or,
// for a negative exponent, the quotient of the digits by 5^-exponent to 66 bits and a sticky
// remainder; the powers of two go to the exponent.
Ext decimalToExtended(const DigitSequence& all, long exponent) {
  std::size_t first = 0, end = all.size();
  while (first < end && all[first] == '0') ++first;
  while (end > first && all[end - 1] == '0') {
    --end;
    ++exponent;
  }
  if (first == end) return Ext(0);
  long digitCount = static_cast<long>(end - first);
  if (digitCount + exponent > OVERFLOW_FROM_DECIMAL_EXPONENT) return extended::infinity(false);
  if (digitCount + exponent < ZERO_BELOW_DECIMAL_EXPONENT) return Ext(0);

  BinaryInteger digits;
  const std::size_t kept = std::min<std::size_t>(end - first, MAX_SIGNIFICANT_DIGITS);
  for (std::size_t i = first; i < first + kept; ++i) {
    digits.multiplyAdd(10, static_cast<std::uint32_t>(all[i] - '0'));
  }
  exponent += static_cast<long>(end - first - kept);
  if (kept < end - first) {  // the rest, nonzero since trailing zeros are gone: one more digit
    digits.multiplyAdd(10, 1);
    --exponent;
  }
  const int decimalExponent = static_cast<int>(exponent);

  if (decimalExponent >= 0) {
    digits.multiplyByPowerOf5(decimalExponent);
    return extended::roundAndPack(
        false, digits.bitLength() - 1 + decimalExponent + Ext::EXPONENT_BIAS, digits.leadingBits());
  }
  BinaryInteger divisor;
  divisor.multiplyAdd(1, 1);
  divisor.multiplyByPowerOf5(-decimalExponent);
  // Shifted so that the quotient lies in (2^64, 2^66): 64 bits, the rounding bit, and more.
  const int shift = 65 - (digits.bitLength() - divisor.bitLength());
  digits.shiftLeft(std::max(shift, 0));
  divisor.shiftLeft(std::max(-shift, 0) + 65);  // then down a bit for each bit of the quotient
  extended::Unsigned128 quotient = 0;
  for (int bit = 65; bit >= 0; --bit) {
    quotient <<= 1;
    if (compare(digits, divisor) >= 0) {
      digits.subtract(divisor);
      quotient |= 1;
    }
    divisor.shiftRightByOne();
  }
  const int length = 128 - extended::countLeadingZeros(quotient);
  const extended::Unsigned128 significand =
      (quotient << (128 - length)) | (digits.isZero() ? 0 : 1);
  return extended::roundAndPack(false, length - 1 - shift + decimalExponent + Ext::EXPONENT_BIAS,
                                significand);
}

}  // namespace

ParsedNumber parseNumber(std::string_view token) {
  Scanner scan(token);
  const bool negative = scan.take('-');
  if (!negative) scan.take('+');
  const std::string_view integerDigits = scan.takeDigits();
  const bool point = scan.take('.');
  const std::string_view fractionDigits = point ? scan.takeDigits() : std::string_view();
  if (integerDigits.empty() && fractionDigits.empty() && !point) {
    return {0, NumberError::Syntax};
  }

  long exponent = 0;
  if (scan.take('E') || scan.take('e')) {
    const bool exponentNegative = scan.take('-');
    if (!exponentNegative) scan.take('+');
    std::optional<long> magnitude;
    if (scan.take('$')) {
      magnitude = scan.takeHexNumber();
    } else if (const std::string_view digits = scan.takeDigits(); !digits.empty()) {
      magnitude = saturatedDecimal(digits);
    }
    if (!magnitude) return {0, NumberError::Syntax};
    exponent = exponentNegative ? -*magnitude : *magnitude;
  }
  if (!scan.atEnd()) return {0, NumberError::Syntax};
  if (std::labs(exponent) > EXPONENT_BOUND) return {0, NumberError::ExponentOutOfBounds};

  const Ext magnitude = decimalToExtended(DigitSequence(integerDigits, fractionDigits),
                                          exponent - static_cast<long>(fractionDigits.size()));
  if (magnitude.isInfinity()) return {0, NumberError::BeyondExtendedRange};
  return {negative ? extended::negate(magnitude) : magnitude, std::nullopt};
}

}  // namespace toe
