// Fuzzes the fixed-point output over the extended values that the report can print and the
// field pairs in use: the text has the layout of the format (field, sign, digits, point,
// decimals, or the scientific form) and reads back to the value within half a unit of its last
// decimal (plus the 18-digit first rounding).
//
// Every number the report prints is a stored value (a Real48, between 2^-128 and 2^127, or
// zero), or one formed in the print statement from at most three of them and the constants:
// a sum or difference (at least 2^-167 when not zero), a product of two (2^-256 to 2^254),
// a product of two and w (below 2^263), an angle in radians times RAD_TO_DEG. So binary
// exponents from -1024 to 1023, four times that reach, cover all of them, with every
// significand; there the exact decimal conversion is a few thousand limb operations instead of
// the million of a denormal or of a value near 2^16384, which unit tests check (against the C
// library's exact printf, infinities and NaNs included) rather than this target at a few
// hundred inputs a second.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "numbers/decimal_digits.h"
#include "numbers/number_format.h"
#include "tests/support/x87.h"

namespace {

struct Field {
  int width, decimals;
};
const Field FIELDS[] = {{8, 3}, {9, 3}, {10, 3}, {9, 4}, {10, 4}, {6, 2}, {12, 6}};

// Binary exponents from -REACH to REACH - 1.
constexpr int REACH = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  std::uint64_t significand = 0;
  std::uint16_t top = 0;
  std::memcpy(&significand, data, 8);
  std::memcpy(&top, data + 8, 2);
  // A zero significand is the zero itself, which the report prints often.
  const auto exponent = significand == 0
                            ? std::uint16_t{0}
                            : static_cast<std::uint16_t>(toe::Ext::EXPONENT_BIAS - REACH +
                                                         (top & 0x7FFF) % (2 * REACH));
  const toe::Ext value = toe::Ext::fromFields((top & 0x8000) != 0, exponent, significand);
  const long double x = toe::x87::toHardware(value);
  const toe::DecimalDigits digits = toe::toDecimalDigits(value);
  if (!digits.zero && (digits.digits[0] < '1' || digits.digits[0] > '9')) std::abort();
  const Field field = FIELDS[data[10] % (sizeof FIELDS / sizeof FIELDS[0])];
  const std::string text = toe::formatReal(value, field.width, field.decimals);

  if (static_cast<int>(text.size()) < field.width) std::abort();
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) std::abort();
  const std::string body = text.substr(start);
  const bool negative = std::signbit(x);

  static const std::regex scientific("-?[1-9]\\.[0-9]{17}E[+-][0-9]{4}");
  static const std::regex fixedByDecimals[] = {
      std::regex("-?(0|[1-9][0-9]*)\\.[0-9]{2}"), std::regex("-?(0|[1-9][0-9]*)\\.[0-9]{3}"),
      std::regex("-?(0|[1-9][0-9]*)\\.[0-9]{4}"), std::regex("-?(0|[1-9][0-9]*)\\.[0-9]{5}"),
      std::regex("-?(0|[1-9][0-9]*)\\.[0-9]{6}")};
  const std::regex& fixed = fixedByDecimals[field.decimals - 2];
  const long double magnitude = std::fabs(x);
  if (std::regex_match(body, scientific)) {
    // A positive value gets a space in place of the sign, so the text is 26 characters.
    if (body.size() != (negative ? 26u : 25u) || (!negative && start == 0)) std::abort();
    if (magnitude < 9.99999999999999999e35L) std::abort();
    // Read back by parts: the 18 digits may round past the largest extended value.
    const std::size_t e = body.find('E');
    const long double mantissa = std::strtold(body.substr(0, e).c_str(), nullptr);
    const long double scaled = x / std::pow(10.0L, std::atoi(body.c_str() + e + 1));
    if (std::fabs(mantissa - scaled) > 1e-17L * std::fabs(mantissa)) std::abort();
    return 0;
  }
  if (!std::regex_match(body, fixed)) std::abort();
  if ((body[0] == '-') != negative) std::abort();
  if (magnitude >= 1e36L) std::abort();
  const long double readBack = std::strtold(body.c_str(), nullptr);
  const long double halfUnit = 0.5L * std::pow(10.0L, -field.decimals);
  if (std::fabs(readBack - x) > halfUnit + magnitude * 1e-17L) std::abort();
  return 0;
}
