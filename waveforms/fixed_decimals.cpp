#include "waveforms/fixed_decimals.h"

#include <algorithm>
#include <optional>
#include <string>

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

// 10^n is exact up to 10^22, 5^22 having 52 bits.
constexpr int MOST_EXACT_POWER_OF_10 = 22;

// |x| * 10^decimals rounded to a whole number, a tie to even, exactly: x = m * 2^e, so the
// product is m * 5^decimals * 2^(e + decimals), and the bits shifted out decide the rounding.
// Nothing when it would reach BELOW.
std::optional<std::uint64_t> exactlyRoundedUnits(double x, int decimals, std::uint64_t powerOf5) {
  const std::uint64_t bits = bitsOfDouble(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return std::nullopt;  // not finite
  const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  if (significand == 0) return 0;
  const int exponent = (biased == 0 ? 1 : biased) - 1075;

  const Unsigned128 product = Unsigned128{significand} * powerOf5;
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

FixedDecimalsColumn::FixedDecimalsColumn(int decimals, char decimalSign)
    : decimals_(decimals),
      decimalSign_(decimalSign),
      scale_(0),
      powerOf5_(decimals >= 0 && decimals <= MOST_DECIMALS
                    ? POWERS_OF_5[static_cast<std::size_t>(decimals)]
                    : 0) {
  if (decimals >= 0 && decimals <= MOST_EXACT_POWER_OF_10) {
    scale_ = 1;
    for (int k = 0; k < decimals; ++k) scale_ *= 10;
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

char* FixedDecimalsColumn::writeExactly(char* out, double x) const {
  const std::optional<std::uint64_t> units =
      powerOf5_ != 0 ? exactlyRoundedUnits(x, decimals_, powerOf5_) : std::nullopt;
  if (units) return writeUnits(out, x < 0, *units);
  const std::string text = fixedText(x, decimals_, decimalSign_);
  return std::copy(text.begin(), text.end(), out);
}

}  // namespace toe
