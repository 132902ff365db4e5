// The table's cells written straight into the table's buffer: a double with a fixed number of
// decimals, the same text as fixedText of decimal_text.h, found for the table's values with
// one product and no allocation. The common way is here, inline, as it is taken for every cell
// of a long table; the rest is in fixed_decimals.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/sixteen_digits.h"

namespace toe {
namespace detail {

// 10^0 to 10^16.
inline constexpr std::array<std::uint64_t, 17> POWERS_OF_10 = [] {
  std::array<std::uint64_t, 17> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

}  // namespace detail

// The cells of one column, all with the same decimals and decimal sign: what is the same for
// every cell is found once.
class FixedDecimalsColumn {
 public:
  FixedDecimalsColumn() : FixedDecimalsColumn(0, ',') {}
  FixedDecimalsColumn(int decimals, char decimalSign);

  // The bytes that write() may set, its text and beyond, for a finite |x| <= largest.
  std::size_t room(double largest) const;

  // fixedText(x, decimals, decimalSign) at `out`, which has room() bytes; returns its end.
  char* write(char* out, double x) const {
    // |x| * 10^decimals as one IEEE product y, the exact product rounded to the nearest
    // double. Below 2^52 each whole number and each half between two is a double, and the
    // rounding keeps the order of the exact product and those: a y below (above) a half makes
    // the exact product below (above) it too. Only a y on a half leaves the exact way to
    // decide.
    const double y = (x < 0 ? -x : x) * scale_;
    if (scale_ > 0 && y < 0x1p52) {
      const auto whole = static_cast<std::uint64_t>(y);
      const double fraction = y - static_cast<double>(whole);  // exact: whole is 0 or above y/2
      if (fraction < 0.5) return writeUnits(out, x < 0, whole);
      if (fraction > 0.5) return writeUnits(out, x < 0, whole + 1);
    }
    return writeExactly(out, x);
  }

 private:
  // The digits' field: sixteen zeros, the sixteen digits of the rounded units, sixteen zeros
  // more, so that a copy of a fixed sixteen bytes from anywhere within its first 32 stays in
  // it.
  static constexpr std::size_t ZEROS = 16, DIGITS = 16, FIELD = ZEROS + DIGITS + 16;
  static constexpr std::size_t COPY = 16;

  // How many digits `units` has, one for zero: from its bit length, floor(bits * log10(2)) or
  // one more, 1233 / 4096 being log10(2) closely enough for 64 bits.
  static int digitCount(std::uint64_t units) {
    const int bits = 64 - std::countl_zero(units | 1);
    const int estimate = (bits * 1233) >> 12;
    return estimate + (units < detail::POWERS_OF_10[static_cast<std::size_t>(estimate)] ? 0 : 1);
  }

  // The text of |x| * 10^decimals rounded to `units` (below 10^16).
  char* writeUnits(char* out, bool negative, std::uint64_t units) const {
    // Only as many digits as the units have, in the field's last places: a table's values
    // have twelve digits at most, its times fewer than eight.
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
    // The whole part, at least one digit, then the decimal sign and the decimals; a zero has
    // no sign. The parts are copied a fixed size each, which the compiler copies in place,
    // and each next part overwrites the excess.
    const int decimals = decimals_;
    const int wholeDigits = std::max(digitCount(units) - decimals, 1);
    if (negative && units != 0) *out++ = '-';
    std::memcpy(out, point - decimals - wholeDigits, COPY);
    out += wholeDigits;
    if (decimals == 0) return out;
    *out++ = decimalSign_;
    std::memcpy(out, point - decimals, COPY);
    if (decimals > static_cast<int>(COPY)) std::memcpy(out + COPY, point - decimals + COPY, COPY);
    return out + decimals;
  }

  // The exact way for a product on a half or beyond 2^52, and fixedText beyond that.
  char* writeExactly(char* out, double x) const;

  int decimals_;
  char decimalSign_;
  double scale_;            // 10^decimals, exact, for the quick rounding; 0 beyond 10^22
  std::uint64_t powerOf5_;  // 5^decimals, for the exact rounding; 0 beyond a product's reach
};

}  // namespace toe
