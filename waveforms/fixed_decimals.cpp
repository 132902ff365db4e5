#include "waveforms/fixed_decimals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "numbers/double_conversion.h"
#include "numbers/powers_of_five.h"
#include "numbers/sixteen_digits.h"
#include "waveforms/decimal_text.h"

namespace toe {
namespace {

// The product of a 53-bit significand and a power of five below 5^27.
__extension__ typedef unsigned __int128 Unsigned128;

// The most decimals for which 5^decimals times a double's 53-bit significand fits 128 bits.
constexpr int MOST_DECIMALS = LARGEST_POWER_OF_5;  // as far as the powers of five go
// The rounded value must have fewer digits than the 18 that fixedText rounds through first,
// so that rounding it once, here, is the same as there.
constexpr std::uint64_t BELOW = TEN_TO_THE_16;

// How many digits `value` has, one for zero: from its bit length, floor(bits * log10(2)) or
// one more, 1233 / 4096 being log10(2) closely enough for 64 bits.
int digitCount(std::uint64_t value) {
  static constexpr std::array<std::uint64_t, 17> POWERS_OF_10 = [] {
    std::array<std::uint64_t, 17> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
      p = power;
      power *= 10;
    }
    return powers;
  }();
  const int bits = 64 - std::countl_zero(value | 1);
  const int estimate = (bits * 1233) >> 12;
  return estimate + (value < POWERS_OF_10[static_cast<std::size_t>(estimate)] ? 0 : 1);
}

// |x| * 10^decimals rounded to a whole number, a tie to even, exactly: x = m * 2^e, so the
// product is m * 5^decimals * 2^(e + decimals), and the bits shifted out decide the rounding.
// Nothing when it would reach BELOW or need more fives than a product holds.
std::optional<std::uint64_t> roundedUnits(double x, int decimals) {
  if (decimals < 0 || decimals > MOST_DECIMALS) return std::nullopt;
  const std::uint64_t bits = bitsOfDouble(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return std::nullopt;  // not finite
  const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  if (significand == 0) return 0;
  const int exponent = (biased == 0 ? 1 : biased) - 1075;

  const Unsigned128 product =
      Unsigned128{significand} * POWERS_OF_5[static_cast<std::size_t>(decimals)];
  const int shift = exponent + decimals;
  if (shift >= 0) {
    if (shift >= 64 || (product << shift) >= BELOW) return std::nullopt;
    return static_cast<std::uint64_t>(product << shift);
  }
  // Below 2^-12 of a unit: the product is under 2^116.
  if (-shift >= 128) return 0;
  const Unsigned128 whole = product >> -shift;
  const Unsigned128 rest = product & ((Unsigned128{1} << -shift) - 1);
  const Unsigned128 half = Unsigned128{1} << (-shift - 1);
  const Unsigned128 rounded = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
  if (rounded >= BELOW) return std::nullopt;
  return static_cast<std::uint64_t>(rounded);
}

}  // namespace

void appendFixedText(std::string& out, double x, int decimals, char decimalSign) {
  const std::optional<std::uint64_t> units = roundedUnits(x, decimals);
  if (!units) {
    out += fixedText(x, decimals, decimalSign);
    return;
  }
  // The rounded units as digits right-aligned in a field of zeros wide enough for every
  // decimal and the units' place; the text is the field's last `width` digits, the decimal
  // sign set in, and a zero has no sign.
  constexpr int FIELD = MOST_DECIMALS + 1;
  char field[2 * FIELD] = {};  // the field, then room for a whole field's copy from within it
  std::memset(field, '0', FIELD - 16);
  writeSixteenDigits(*units, field + FIELD - 16);
  const int width = std::max(digitCount(*units), decimals + 1);
  // Whole fields are copied, a fixed size that the compiler copies in place, and the end is
  // set after: the text buffer has room for a field beyond each part.
  char text[2 * FIELD + 2];
  char* end = text;
  if (x < 0 && *units != 0) *end++ = '-';
  std::memcpy(end, field + FIELD - width, FIELD);
  end += width - decimals;
  if (decimals > 0) {
    *end++ = decimalSign;
    std::memcpy(end, field + FIELD - decimals, FIELD);
    end += decimals;
  }
  out.append(text, static_cast<std::size_t>(end - text));
}

}  // namespace toe
