/*
 * Rounds a double to decimal digits, drops trailing zeros, then writes them plainly or as a
 * mantissa with a separate power of ten.
 */
#include "waveforms/detail/decimal_text.h"

#include <algorithm>
#include <cstddef>

#include "numbers/decimal_rounding.h"

namespace toe {
namespace {

constexpr char DECIMAL_COMMA = ',';

}  // namespace

DecimalParts shortestParts(double x, int digits) {
  ExactlyRounded r = exactlyRoundedDigits(x, digits);
  while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
  // Plain decimals from 10^-4 up to below 10^digits, as the general format of printf chooses.
  if (r.isZero() || (r.exponent >= -4 && r.exponent < digits)) {
    // Cast before subtracting, so the count can go negative: digits 15 with exponent 3 (1500) give
    // -2, raised to 0.
    const int decimals = std::max(0, static_cast<int>(r.digits.size()) - 1 - r.exponent);
    return {plainDecimals(r, decimals, DECIMAL_COMMA), 0};
  }
  const int power = r.exponent;
  // The same digits now read with one before the comma.
  r.exponent = 0;
  return {plainDecimals(r, static_cast<int>(r.digits.size()) - 1, DECIMAL_COMMA), power};
}

std::string withTrueMinus(std::string text) {
  if (text.starts_with('-')) text.replace(0, 1, "−");
  return text;
}

}  // namespace toe
