#include "numbers/fixed_decimals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "numbers/decimal_rounding.h"
#include "numbers/detail/sixteen_digits.h"
#include "numbers/double_functions.h"

namespace toe {
namespace {

// 10^n is exact up to 10^22, 5^22 having 52 bits.
constexpr int MOST_EXACT_POWER_OF_10 = 22;

// The digits' field: sixteen zeros, the sixteen digits of the rounded units, sixteen zeros
// more, so that a copy of a fixed sixteen bytes from anywhere within its first 32 stays in it.
constexpr std::size_t ZEROS = 16, DIGITS = 16, FIELD = ZEROS + DIGITS + 16;
constexpr std::size_t COPY = 16;

}  // namespace

FixedDecimalsColumn::FixedDecimalsColumn(int decimals, char decimalSign)
    : decimals_(decimals), decimalSign_(decimalSign), scale_(0), quickBelow_(0) {
  if (decimals >= 0 && decimals <= MOST_EXACT_POWER_OF_10) {
    scale_ = powerOfTen(decimals);
    quickBelow_ = 0x1p52;
  }
}

std::size_t FixedDecimalsColumn::room(double largest) const {
  // The whole part's digits, one more for a carry of the rounding.
  std::size_t wholeDigits = 3;  // a power of ten found by products may be a little off
  for (double power = 10; power <= largest; power *= 10) ++wholeDigits;
  // The sign, the whole part, the decimal sign, the decimals.
  const std::size_t text = 1 + wholeDigits + 1 + static_cast<std::size_t>(std::max(decimals_, 0));
  // The quick way's fixed copies: the sign, a copy for the whole part, the decimal sign, two
  // copies for the decimals.
  return std::max(text, 1 + COPY + 1 + 2 * COPY);
}

char* FixedDecimalsColumn::writeRow(char* out, std::span<const FixedDecimalsColumn> columns,
                                    std::span<const double> values, char separator) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) *out++ = separator;
    const FixedDecimalsColumn& column = columns[i];
    const double x = values[i];
    // |x| * 10^decimals as one IEEE product y, the exact product rounded to the nearest double.
    // Below 2^52 each whole number and each half between two is a double, and the rounding
    // keeps the order of the exact product and those: a y below (above) a half makes the exact
    // product below (above) it too. Only a y on a half, or beyond 2^52, takes the exact way of
    // fixedText. The conversions are of signed integers, which every machine has as one
    // instruction; a y beyond 2^52, an infinity or a NaN is not converted at all.
    const double y = std::fabs(x) * column.scale_;
    const bool quick = y < column.quickBelow_;
    const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(quick ? y : 0));
    const double fraction = y - static_cast<double>(whole);  // exact: whole is 0 or above y/2
    const std::uint64_t units = whole + (fraction > 0.5 ? 1 : 0);
    if (!quick || fraction == 0.5) {  // a few cells of a long table at most
      const std::string text = fixedText(x, column.decimals_, column.decimalSign_);
      out = std::copy(text.begin(), text.end(), out);
      continue;
    }
    // Only as many digits as the units have, in the field's last places: a table's values have
    // twelve digits at most, its times fewer than eight.
    char field[FIELD];
    std::memset(field, '0', FIELD);
    char* const point = field + ZEROS + DIGITS;  // where the decimals end
    if (units < 100'000'000) {
      writeEightDigits(static_cast<std::uint32_t>(units), point - 8);
    } else if (units < 1'000'000'000'000) {
      const std::uint64_t high = units / 100'000'000;
      writeFourDigits(static_cast<std::uint32_t>(high), point - 12);
      writeEightDigits(static_cast<std::uint32_t>(units - high * 100'000'000), point - 8);
    } else {
      writeSixteenDigits(units, point - 16);
    }
    // The whole part, at least one digit, then the decimal sign and the decimals; a zero has no
    // sign. The parts are copied a fixed size each, which the compiler copies in place, and each
    // next part overwrites the excess.
    const int decimals = column.decimals_;
    const int wholeDigits = std::max(digitCount(units) - decimals, 1);
    if (x < 0 && units != 0) *out++ = '-';
    std::memcpy(out, point - decimals - wholeDigits, COPY);
    out += wholeDigits;
    if (decimals == 0) continue;
    *out++ = column.decimalSign_;
    std::memcpy(out, point - decimals, COPY);
    if (decimals > static_cast<int>(COPY)) std::memcpy(out + COPY, point - decimals + COPY, COPY);
    out += decimals;
  }
  return out;
}

}  // namespace toe
