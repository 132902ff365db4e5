#include "waveforms/fixed_decimals.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "numbers/extended_arithmetic.h"
#include "waveforms/decimal_text.h"

namespace toe {
namespace {

using extended::Unsigned128;

// The most decimals for which 5^decimals times a double's 53-bit significand fits 128 bits.
constexpr int MOST_DECIMALS = 27;
// The rounded value must have fewer digits than the 18 that fixedText rounds through first,
// so that rounding it once, here, is the same as there.
constexpr std::uint64_t BELOW = 10'000'000'000'000'000u;

constexpr std::array<std::uint64_t, MOST_DECIMALS + 1> POWERS_OF_5 = [] {
  std::array<std::uint64_t, MOST_DECIMALS + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

// "00" to "99", two digits to a division.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// |x| * 10^decimals rounded to a whole number, a tie to even, exactly: x = m * 2^e, so the
// product is m * 5^decimals * 2^(e + decimals), and the bits shifted out decide the rounding.
// Nothing when it would reach BELOW or need more fives than a product holds.
std::optional<std::uint64_t> roundedUnits(double x, int decimals) {
  if (decimals < 0 || decimals > MOST_DECIMALS) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return std::nullopt;  // not finite
  const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  if (significand == 0) return 0;
  const int exponent = (biased == 0 ? 1 : biased) - 1075;

  const Unsigned128 product = Unsigned128{significand} * POWERS_OF_5[decimals];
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
  // Written from the last digit back into a buffer, then appended at once: at least one digit
  // before the decimal sign, and a zero without its sign.
  char text[MOST_DECIMALS + 4];
  char* start = text + sizeof text;
  std::uint64_t rest = *units;
  int left = decimals;
  for (; left >= 2; left -= 2, rest /= 100) {
    const auto pair = static_cast<std::size_t>(2 * (rest % 100));
    start -= 2;
    start[0] = DIGIT_PAIRS[pair];
    start[1] = DIGIT_PAIRS[pair + 1];
  }
  if (left == 1) {
    *--start = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) *--start = decimalSign;
  do {
    *--start = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (x < 0 && *units != 0) *--start = '-';
  out.append(start, static_cast<std::size_t>(text + sizeof text - start));
}

}  // namespace toe
