// Fuzzes the typed-number syntax and value. A token is accepted exactly when it matches the
// syntax (checked here by a regular expression), its exponent is within bounds and its value
// within the extended range; an accepted value is the extended number nearest to the exact
// decimal value (ties to even), judged with big integers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>

#include "numbers/number_parser.h"
#include "tests/fuzz/exact_comparison.h"
#include "tests/support/x87.h"

namespace {

using toe::fuzzing::BigUnsigned;
using toe::fuzzing::compareDecimalWithBinary;

const std::regex SYNTAX(
    "([+-]?)([0-9]*)(\\.?)([0-9]*)(?:[eE]([+-]?)(?:([0-9]+)|\\$([0-9A-Fa-f]+)))?");

constexpr int SMALLEST_STEP_EXPONENT = -16445;  // the spacing of the denormals

// x = significand * 2^exponent with the exponent never below the denormals' spacing, so
// that (significand + 1) * 2^exponent is always the next extended value.
struct Binary {
  std::uint64_t significand;
  int exponent;
};
Binary decompose(long double x) {
  if (x == 0) return {0, SMALLEST_STEP_EXPONENT};
  int e = 0;
  std::frexp(x, &e);
  const int exponent = std::max(e - 64, SMALLEST_STEP_EXPONENT);
  return {static_cast<std::uint64_t>(std::ldexp(x, -exponent)), exponent};
}

// Sign of (the decimal value) - (the midpoint between x and the next extended value up).
int compareWithMidpointAbove(const std::string& digits, int decimalExponent, long double x) {
  const Binary b = decompose(x);
  const unsigned __int128 twice = (static_cast<unsigned __int128>(b.significand) << 1) | 1;
  return compareDecimalWithBinary(
      digits, decimalExponent,
      BigUnsigned(static_cast<std::uint64_t>(twice >> 64), static_cast<std::uint64_t>(twice)),
      b.exponent - 1);
}

long exponentValue(const std::string& decimal, const std::string& hex) {
  long value = 0;
  const long base = decimal.empty() ? 16 : 10;
  for (char c : decimal.empty() ? hex : decimal) {
    value = std::min(value * base + std::stol(std::string(1, c), nullptr, 16), 100000L);
  }
  return value;
}

bool even(long double x) { return (decompose(x).significand & 1) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64) return 0;  // a token is at most 64 characters
  const std::string token(reinterpret_cast<const char*>(data), size);
  const toe::ParsedNumber parsed = toe::parseNumber(token);

  std::smatch parts;
  const bool syntax = std::regex_match(token, parts, SYNTAX) &&
                      parts[2].length() + parts[3].length() + parts[4].length() > 0;
  if (!syntax) {
    if (parsed.error != toe::NumberError::Syntax) std::abort();
    return 0;
  }
  const long magnitude = exponentValue(parts[6].str(), parts[7].str());
  const long exponent = parts[5].str() == "-" ? -magnitude : magnitude;
  if (std::labs(exponent) > 4998) {
    if (parsed.error != toe::NumberError::ExponentOutOfBounds) std::abort();
    return 0;
  }
  std::string digits = parts[2].str() + parts[4].str();
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  const int decimalExponent = static_cast<int>(exponent - static_cast<long>(parts[4].length()));
  const long double largest = std::numeric_limits<long double>::max();

  if (parsed.error == toe::NumberError::BeyondExtendedRange) {
    // Only a value at or past the midpoint above the largest extended number overflows
    // (a tie goes up, the largest having an odd significand).
    if (digits.empty() || compareWithMidpointAbove(digits, decimalExponent, largest) < 0) {
      std::abort();
    }
    return 0;
  }
  if (parsed.error) std::abort();
  if (parsed.value.negative() != (parts[1].str() == "-")) std::abort();
  const long double value = std::fabs(toe::x87::toHardware(parsed.value));
  if (digits.empty()) {
    if (value != 0) std::abort();
    return 0;
  }
  if (value == largest && compareWithMidpointAbove(digits, decimalExponent, largest) >= 0) {
    std::abort();  // should have overflowed
  }
  if (value < largest) {
    const int above = compareWithMidpointAbove(digits, decimalExponent, value);
    if (above > 0 || (above == 0 && !even(value))) std::abort();
  }
  if (value > 0) {
    const long double below = std::nextafter(value, 0.0L);
    const int sign = compareWithMidpointAbove(digits, decimalExponent, below);
    if (sign < 0 || (sign == 0 && !even(value))) std::abort();
  }
  return 0;
}
