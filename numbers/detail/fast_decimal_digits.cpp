#include "numbers/detail/fast_decimal_digits.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/detail/eighteen_digits.h"
#include "numbers/detail/extended_arithmetic.h"
#include "numbers/detail/powers_of_five.h"
#include "numbers/detail/sixteen_digits.h"

namespace toe {
namespace {

using extended::Unsigned128;

constexpr std::uint64_t TEN_TO_THE_19 = 10'000'000'000'000'000'000u;
// The largest power of five that a 64-bit significand can be multiplied by within 128 bits.
constexpr int LARGEST_FIVES = LARGEST_POWER_OF_5;

// The decimal digits of `value`, most significant first, into `out` (room for 39); their count.
int writeDigits(Unsigned128 value, char* out) {
  char digits[40];
  int count = 0;
  if (value < Unsigned128{TEN_TO_THE_16} * 10'000) {
    // Below 10^20, the usual case: four digits and sixteen, the quotient by 10^16 taken as
    // one by 5^16 of the value without its low 16 bits, which fits 64 bits.
    const std::uint64_t high = static_cast<std::uint64_t>(value >> 16) / (TEN_TO_THE_16 >> 16);
    const auto low = static_cast<std::uint64_t>(value - Unsigned128{high} * TEN_TO_THE_16);
    detail::writeTwoDigits(static_cast<std::size_t>(high / 100), digits);
    detail::writeTwoDigits(static_cast<std::size_t>(high % 100), digits + 2);
    writeSixteenDigits(low, digits + 4);
    count = 20;
  } else {
    // Larger, from a large x taken whole: 64-bit pieces of 19 digits, most significant last.
    char reversed[40];
    int written = 0;
    while (value > UINT64_MAX) {
      const Unsigned128 high = value / TEN_TO_THE_19;
      auto chunk = static_cast<std::uint64_t>(value - high * TEN_TO_THE_19);
      for (int i = 0; i < 19; ++i, chunk /= 10) {
        reversed[written++] = static_cast<char>('0' + chunk % 10);
      }
      value = high;
    }
    for (auto rest = static_cast<std::uint64_t>(value); rest != 0; rest /= 10) {
      reversed[written++] = static_cast<char>('0' + rest % 10);
    }
    for (int i = 0; i < written; ++i) digits[i] = reversed[written - 1 - i];
    count = written;
  }
  int first = 0;
  while (first < count - 1 && digits[first] == '0') ++first;
  for (int i = first; i < count; ++i) out[i - first] = digits[i];
  return count - first;
}

}  // namespace

std::optional<DecimalDigits> fastDecimalDigits(Ext x) {
  if (x.significand() == 0 || x.biasedExponent() == 0 || x.biasedExponent() == Ext::MAX_EXPONENT) {
    return std::nullopt;
  }
  const auto [significand, binaryExponent] = oddSignificandOf(x);

  // floor(log10 x) is `estimate` or one more: 2^(bits-1) <= significand < 2^bits, and
  // 78913 / 2^18 is log10(2) to well within the exponents that reach here.
  const int bits = 64 - std::countl_zero(significand);
  const int estimate = ((binaryExponent + bits - 1) * 78913) >> 18;
  // x * 10^k has 19 or 20 digits before the point, or more for a large x taken whole.
  const int k = estimate < 18 ? 18 - estimate : 0;
  if (k > LARGEST_FIVES) return std::nullopt;

  // x * 10^k = significand * 5^k * 2^(binaryExponent + k), the product within 127 bits.
  const Unsigned128 product = Unsigned128{significand} * POWERS_OF_5[static_cast<std::size_t>(k)];
  const int shift = binaryExponent + k;
  Unsigned128 whole;
  bool restNonZero = false;
  if (shift >= 0) {
    if (shift + 128 - extended::countLeadingZeros(product) > 128) return std::nullopt;
    whole = product << shift;
  } else {
    // The product has at least 18 decimal digits more than bits shifted out, so -shift < 128.
    whole = product >> -shift;
    restNonZero = (product & ((Unsigned128{1} << -shift) - 1)) != 0;
  }

  char leading[40];
  const int count = writeDigits(whole, leading);
  return roundedToEighteenDigits({leading, static_cast<std::size_t>(count)}, count - 1 - k,
                                 restNonZero);
}

}  // namespace toe
