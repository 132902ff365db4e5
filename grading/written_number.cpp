#include "grading/written_number.h"

#include <algorithm>

#include "numbers/decimal_digits.h"
#include "numbers/number_format.h"
#include "numbers/number_parser.h"

namespace toe {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A power of ten is read whole, however many digits it has, and held no further than this:
// beyond it every written number is out of the extended range (about 10^±4932) anyway.
constexpr int FARTHEST_EXPONENT = 100000;

// The power of ten at `i`: "e-3", "E+12", "*10^-3", "*10^(-3)", spaces around the "*"; its
// value into `exponent` and its end, or nothing.
std::optional<std::size_t> readPowerOfTen(std::string_view text, std::size_t i, int& exponent) {
  const auto signedWhole = [&](std::size_t at) -> std::optional<std::size_t> {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::size_t start = at;
    int value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      value = std::min(FARTHEST_EXPONENT, value * 10 + (text[at] - '0'));
    }
    if (at == start) return std::nullopt;
    exponent = negative ? -value : value;
    return at;
  };
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // "5e-115t" is 5*e^(-115t), not a power of ten followed by a word.
    const std::optional<std::size_t> end = signedWhole(i + 1);
    if (end && *end < text.size() && isLetter(text[*end])) return std::nullopt;
    return end;
  }
  std::size_t at = i;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != '*') return std::nullopt;
  ++at;
  while (at < text.size() && text[at] == ' ') ++at;
  if (text.substr(at, 3) != "10^") return std::nullopt;
  at += 3;
  if (at < text.size() && text[at] == '(') {
    const std::optional<std::size_t> end = signedWhole(at + 1);
    if (!end || *end >= text.size() || text[*end] != ')') return std::nullopt;
    return *end + 1;
  }
  return signedWhole(at);
}

Ext halfUnitAt(int power) { return parseNumber("5e" + std::to_string(power - 1)).value; }

}  // namespace

std::optional<WrittenNumber> readWrittenNumber(std::string_view text, std::size_t& length) {
  WrittenNumber number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  const std::size_t integerStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  number.digits = std::string(text.substr(integerStart, i - integerStart));
  // A point or comma is the number's own only with a digit after it, so "5," in a list of
  // numbers leaves the comma to the list.
  if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && isDigit(text[i + 1])) {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    number.digits += text.substr(fractionStart, i - fractionStart);
    number.decimals = static_cast<int>(i - fractionStart);
  } else if (number.digits.empty()) {
    return std::nullopt;
  }
  if (const std::optional<std::size_t> end = readPowerOfTen(text, i, number.exponent)) i = *end;
  number.text = std::string(text.substr(0, i));
  length = i;
  return number;
}

std::optional<Ext> valueOf(const WrittenNumber& number) {
  std::string token = number.negative ? "-" : "";
  token += number.digits;
  token += "e" + std::to_string(number.exponent - number.decimals);
  const ParsedNumber parsed = parseNumber(token);
  if (parsed.error) return std::nullopt;
  return parsed.value;
}

int lastWrittenPower(const WrittenNumber& number) { return number.exponent - number.decimals; }

Ext roundingOfDigits(const WrittenNumber& number, WrittenAs as) {
  int power = lastWrittenPower(number);
  const std::size_t first = number.digits.find_first_not_of('0');
  if (as == WrittenAs::Angle || first == std::string::npos) return halfUnitAt(power);
  std::size_t last = number.digits.size() - 1;
  if (number.decimals == 0) {
    while (last > first && number.digits[last] == '0') {
      --last;
      ++power;
    }
  }
  if (last == first) --power;
  return halfUnitAt(power);
}

std::string significantDigits(Ext x, int significant, char decimalSign) {
  const DecimalDigits decimal = toDecimalDigits(x);
  if (decimal.zero) return "0";
  const RoundedDecimal rounded = roundToDecimals(decimal, significant - 1 - decimal.exponent);
  // A carry past the first digit leaves one zero more than asked for.
  const std::string digits = rounded.digits.substr(0, static_cast<std::size_t>(significant));
  const int exponent = rounded.exponent;
  std::string text = x < 0 ? "-" : "";
  if (exponent < -7 || exponent >= 15) {
    text += digits.substr(0, 1) + decimalSign + digits.substr(1) + "E" +
            (exponent < 0 ? "-" : "+") + std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
  }
  if (exponent < 0) {
    return text + "0" + decimalSign + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
           digits;
  }
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (whole >= digits.size()) return text + digits + std::string(whole - digits.size(), '0');
  return text + digits.substr(0, whole) + decimalSign + digits.substr(whole);
}

}  // namespace toe
