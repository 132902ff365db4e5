#include "numbers/number_format.h"

#include <cstdio>
#include <cstdlib>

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

// The digit of the rounded value at decimal position `power` (10^power), zero outside the
// retained digits.
char digitAt(const RoundedDecimal& value, int power) {
  const int index = value.exponent - power;
  if (index < 0 || index >= static_cast<int>(value.digits.size())) return '0';
  return value.digits[static_cast<std::size_t>(index)];
}

std::string fixed(bool negative, const RoundedDecimal& value, int decimals) {
  std::string text = negative ? "-" : "";
  if (value.digits.empty() || value.exponent < 0) {
    text += '0';
  } else {
    for (int power = value.exponent; power >= 0; --power) text += digitAt(value, power);
  }
  if (decimals > 0) {
    text += '.';
    for (int power = -1; power >= -decimals; --power) text += digitAt(value, power);
  }
  return text;
}

}  // namespace

RoundedDecimal roundToDecimals(const DecimalDigits& value, int decimals) {
  if (value.zero) return {};
  const int retained = value.exponent + 1 + decimals;
  RoundedDecimal result{std::string(value.digits.begin(), value.digits.end()), value.exponent};
  if (retained >= DecimalDigits::COUNT) return result;
  if (retained < 0) return {};
  const bool roundUp = value.digits[static_cast<std::size_t>(retained)] >= '5';
  result.digits.resize(static_cast<std::size_t>(retained));
  if (!roundUp) {
    if (result.digits.empty()) return {};
    return result;
  }
  if (addUnitInLastPlace(result.digits)) ++result.exponent;  // a new leading 1
  return result;
}

std::string formatReal(Ext x, int width, int decimals) {
  if (decimals > MAX_DECIMALS) decimals = MAX_DECIMALS;
  const bool negative = x.negative();
  const DecimalDigits value = toDecimalDigits(x);
  const std::string text = !value.zero && value.exponent >= SCIENTIFIC_FROM_EXPONENT
                               ? scientific(negative, value)
                               : fixed(negative, roundToDecimals(value, decimals), decimals);
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace toe
