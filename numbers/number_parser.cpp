#include "numbers/number_parser.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "numbers/detail/big_integer.h"
#include "numbers/detail/extended_arithmetic.h"
#include "numbers/detail/short_decimal.h"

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
  if (digitCount <= 19) {
    std::uint64_t shortDigits = 0;
    for (std::size_t i = first; i < end; ++i) {
      shortDigits = shortDigits * 10 + static_cast<std::uint64_t>(all[i] - '0');
    }
    if (const auto fast = shortDecimalToExtended(shortDigits, static_cast<int>(exponent))) {
      return *fast;
    }
  }

  BigInteger digits;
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
  BigInteger divisor;
  divisor.multiplyAdd(1, 1);
  divisor.multiplyByPowerOf5(-decimalExponent);
  // Shifted so that the quotient lies in (2^64, 2^66): 64 bits, the rounding bit, and more.
  const int shift = 65 - (digits.bitLength() - divisor.bitLength());
  digits.shiftLeft(std::max(shift, 0));
  divisor.shiftLeft(std::max(-shift, 0) + 65);  // then down a bit for each bit of the quotient
  extended::Unsigned128 quotient = 0;
  longDivision(digits, divisor, 65, [&](bool one) { quotient = (quotient << 1) | (one ? 1 : 0); });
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
