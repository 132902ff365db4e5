#include "numbers/detail/short_decimal.h"

#include <array>
#include <bit>
#include <cstddef>

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/detail/powers_of_five.h"

namespace toe {
namespace {

using extended::Unsigned128;

// 5^27 is the largest power of five below 2^63, so that a quotient by it keeps 65 bits.
constexpr int LARGEST_FIVES = LARGEST_POWER_OF_5;
// 5^19 * (10^19 - 1) stays below 2^128.
constexpr int LARGEST_TENS = 19;

}  // namespace

std::optional<Ext> shortDecimalToExtended(std::uint64_t digits, int decimalExponent) {
  if (digits == 0 || decimalExponent < -LARGEST_FIVES || decimalExponent > LARGEST_TENS) {
    return std::nullopt;
  }
  if (decimalExponent >= 0) {
    // digits * 5^e * 2^e, the product exact; its leading bit moved to bit 127.
    const Unsigned128 product =
        Unsigned128{digits} * POWERS_OF_5[static_cast<std::size_t>(decimalExponent)];
    const int length = 128 - extended::countLeadingZeros(product);
    return extended::roundAndPack(false, length - 1 + decimalExponent + Ext::EXPONENT_BIAS,
                                  product << (128 - length));
  }
  // digits * 2^-k / 5^k: the digits with their leading bit at 2^127, divided by 5^k < 2^63,
  // leave a quotient of 65 bits or more, and a remainder that is the sticky bit.
  const int k = -decimalExponent;
  const int leadingZeros = std::countl_zero(digits);
  const Unsigned128 numerator = Unsigned128{digits << leadingZeros} << 64;
  const std::uint64_t divisor = POWERS_OF_5[static_cast<std::size_t>(k)];
  const Unsigned128 quotient = numerator / divisor;
  const bool inexact = numerator - quotient * divisor != 0;
  const int length = 128 - extended::countLeadingZeros(quotient);
  // value = quotient * 2^(-64 - leadingZeros - k), give or take the remainder.
  return extended::roundAndPack(false, length - 1 - 64 - leadingZeros - k + Ext::EXPONENT_BIAS,
                                (quotient << (128 - length)) | (inexact ? 1 : 0));
}

}  // namespace toe
