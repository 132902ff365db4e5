#include "waveforms/detail/decimal_text.h"

#include <algorithm>
#include <cstddef>

#include "numbers/decimal_rounding.h"

namespace toe {
namespace {

constexpr char DECIMAL_COMMA = ',';

// The digit of `r` at the place 10^place, 0 beyond its digits.
char digitAt(const ExactlyRounded& r, int place) {
  const int index = r.exponent - place;
  return index >= 0 && index < static_cast<int>(r.digits.size())
             ? r.digits[static_cast<std::size_t>(index)]
             : '0';
}

}  // namespace

std::string exponentText(double x, int digits) {
  const ExactlyRounded r = exactlyRoundedDigits(x, digits);
  std::string text = r.negative && !r.isZero() ? "-" : "";
  text += digitAt(r, r.exponent);
  text += DECIMAL_COMMA;
  for (int place = r.exponent - 1; place > r.exponent - digits; --place) text += digitAt(r, place);
  // The power of ten with its sign and at least two digits, as "E+05" or "E-123".
  const int power = r.isZero() ? 0 : r.exponent;
  const int magnitude = power < 0 ? -power : power;
  text += power < 0 ? "E-" : "E+";
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

DecimalParts shortestParts(double x, int digits) {
  ExactlyRounded r = exactlyRoundedDigits(x, digits);
  while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
  // Plain decimals from 10^-4 up to below 10^digits, as the general format of printf chooses.
  if (r.isZero() || (r.exponent >= -4 && r.exponent < digits)) {
    const int decimals = std::max(0, static_cast<int>(r.digits.size()) - 1 - r.exponent);
    return {plainDecimals(r, decimals, DECIMAL_COMMA), 0};
  }
  const int power = r.exponent;
  r.exponent = 0;
  return {plainDecimals(r, static_cast<int>(r.digits.size()) - 1, DECIMAL_COMMA), power};
}

std::string withTrueMinus(std::string text) {
  if (text.starts_with('-')) text.replace(0, 1, "−");
  return text;
}

}  // namespace toe
