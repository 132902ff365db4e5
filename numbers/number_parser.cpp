#include "numbers/number_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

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

  // The digits as one integer times a power of ten, written without a decimal point so that
  // no locale's decimal sign can enter; the library rounds that exactly to nearest.
  std::string digits = std::string(integerDigits) + std::string(fractionDigits);
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  long double magnitude = 0;
  if (firstNonZero != std::string::npos) {
    digits.erase(0, firstNonZero);
    const long scale = exponent - static_cast<long>(fractionDigits.size());
    const std::string decimal = digits + "e" + std::to_string(scale);
    magnitude = std::strtold(decimal.c_str(), nullptr);
    if (std::isinf(magnitude)) return {0, NumberError::BeyondExtendedRange};
  }
  return {negative ? -magnitude : magnitude, std::nullopt};
}

}  // namespace toe
