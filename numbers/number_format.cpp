#include "numbers/number_format.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace toe {
namespace {

constexpr int MAX_DECIMALS = 18;
constexpr int SCIENTIFIC_FROM_EXPONENT = 36;

std::string scientific(bool negative, const DecimalDigits& value) {
  std::string text(1, negative ? '-' : ' ');
  text += value.digits[0];
  text += '.';
  text.append(value.digits.begin() + 1, value.digits.end());
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%04d", value.exponent < 0 ? '-' : '+',
                std::abs(value.exponent));
  return text + exponent;
}

// The digits of a value rounded to d decimals, in place: digits[start .. start + count), the
// first of them at 10^exponent; none when the value shows as zero. The place before the 18
// digits takes a carry past the first.
struct RoundedDigits {
  std::array<char, DecimalDigits::COUNT + 1> digits{};
  int start = 1, count = 0, exponent = 0;
};

// Digit n = exponent + 1 + decimals alone decides, with a carry through nines.
RoundedDigits roundedDigits(const DecimalDigits& value, int decimals) {
  RoundedDigits result;
  if (value.zero) return result;
  const int retained = value.exponent + 1 + decimals;
  if (retained < 0) return result;
  std::copy(value.digits.begin(), value.digits.end(), result.digits.begin() + 1);
  result.exponent = value.exponent;
  if (retained >= DecimalDigits::COUNT) {
    result.count = DecimalDigits::COUNT;
    return result;
  }
  result.count = retained;
  if (value.digits[static_cast<std::size_t>(retained)] < '5') {
    if (retained == 0) result.exponent = 0;
    return result;
  }
  const std::span<char> kept(result.digits.data() + 1, static_cast<std::size_t>(retained));
  if (carryThroughNines(kept)) {  // a new leading 1
    result.digits[0] = '1';
    result.start = 0;
    ++result.count;
    ++result.exponent;
  }
  return result;
}

// The digit at decimal position `power` (10^power), zero outside the retained digits.
char digitAt(const RoundedDigits& value, int power) {
  const int index = value.exponent - power;
  if (index < 0 || index >= value.count) return '0';
  return value.digits[static_cast<std::size_t>(value.start + index)];
}

// The fixed-point text into `out`, which has room for it (below 10^36, at most 18 decimals);
// its length.
std::size_t fixed(bool negative, const RoundedDigits& value, int decimals, char* out) {
  char* end = out;
  if (negative) *end++ = '-';
  if (value.count == 0 || value.exponent < 0) {
    *end++ = '0';
  } else {
    for (int power = value.exponent; power >= 0; --power) *end++ = digitAt(value, power);
  }
  if (decimals > 0) {
    *end++ = '.';
    for (int power = -1; power >= -decimals; --power) *end++ = digitAt(value, power);
  }
  return static_cast<std::size_t>(end - out);
}

}  // namespace

RoundedDecimal roundToDecimals(const DecimalDigits& value, int decimals) {
  const RoundedDigits rounded = roundedDigits(value, decimals);
  if (rounded.count == 0) return {};
  const auto first = rounded.digits.begin() + rounded.start;
  return {std::string(first, first + rounded.count), rounded.exponent};
}

std::string formatReal(Ext x, int width, int decimals) {
  if (decimals > MAX_DECIMALS) decimals = MAX_DECIMALS;
  const bool negative = x.negative();
  const DecimalDigits value = toDecimalDigits(x);
  if (!value.zero && value.exponent >= SCIENTIFIC_FROM_EXPONENT) {
    const std::string text = scientific(negative, value);
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
  }
  // A sign, 37 places before the point at most (a carry to 10^36), the point and 18 decimals.
  char text[64];
  const std::size_t length = fixed(negative, roundedDigits(value, decimals), decimals, text);
  const std::size_t padding =
      static_cast<int>(length) >= width ? 0 : static_cast<std::size_t>(width) - length;
  std::string field(padding, ' ');
  field.append(text, length);
  return field;
}

}  // namespace toe
