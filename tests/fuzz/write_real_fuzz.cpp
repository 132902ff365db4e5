// Fuzzes the fixed-point output over arbitrary extended values and the field pairs in use:
// the text has the layout of the format (field, sign, digits, point, decimals, or the
// scientific form) and reads back to the value within half a unit of its last decimal (plus
// the 18-digit first rounding). The first stage, the 18 digits, must end for every bit
// pattern, infinities, NaNs and the patterns the hardware refuses included.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  long double x = 0;
  std::memcpy(&x, data, 10);  // the 80 bits of the extended format
  const toe::DecimalDigits digits = toe::toDecimalDigits(toe::x87::fromHardware(x));
  if (!digits.zero && (digits.digits[0] < '1' || digits.digits[0] > '9')) std::abort();
  if (!std::isfinite(x)) return 0;
  const Field field = FIELDS[data[10] % (sizeof FIELDS / sizeof FIELDS[0])];
  const std::string text = toe::formatReal(toe::x87::fromHardware(x), field.width, field.decimals);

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
