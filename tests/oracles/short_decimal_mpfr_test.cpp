// Typed numbers of up to 19 digits through the 128-bit route against MPFR's correctly rounded
// reading of the same text at the extended format's 64 bits.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <random>
#include <string>

#include "numbers/detail/short_decimal.h"
#include "numbers/extended.h"
#include "tests/support/extended_values.h"
#include "tests/support/mpfr_number.h"

namespace toe {
namespace {

// The text "DIGITSeEXPONENT" as MPFR reads it to 64 bits, nearest, ties to even.
Ext mpfrReading(std::uint64_t digits, int exponent) {
  // At 64 bits of precision mpfr_set_str does the one rounding from the decimal text; a long
  // double with a 64-bit significand or wider then takes the value unchanged, so no second
  // rounding can move a tie.
  testing::MpfrNumber x(64);
  const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
  mpfr_set_str(x.get(), text.c_str(), 10, MPFR_RNDN);
  return testing::ext(mpfr_get_ld(x.get(), MPFR_RNDN));
}

::testing::AssertionResult agrees(std::uint64_t digits, int exponent) {
  // An empty optional means the fast route declined the number, which counts as a failure here:
  // callers pass only nonzero digits and exponents from -27 to 19.
  const std::optional<Ext> fast = shortDecimalToExtended(digits, exponent);
  if (!fast) {
    return ::testing::AssertionFailure() << digits << "e" << exponent << " left";
  }
  const Ext expected = mpfrReading(digits, exponent);
  // Compared field by field, so a difference in the last place shows; the digits are unsigned, so
  // a set sign is an error too.
  if (fast->biasedExponent() != expected.biasedExponent() ||
      fast->significand() != expected.significand() || fast->negative()) {
    return ::testing::AssertionFailure()
           << digits << "e" << exponent << ": " << ::testing::PrintToString(*fast) << " instead of "
           << ::testing::PrintToString(expected);
  }
  return ::testing::AssertionSuccess();
}

TEST(ShortDecimal, MillionsOfNumbersAreReadAsMpfrReadsThem) {
  std::mt19937_64 random(19);
  std::uniform_int_distribution<int> length(1, 19), exponent(-27, 19);
  for (int i = 0; i < 1'000'000; ++i) {
    std::uint64_t digits = 0;
    // Nineteen digits reach at most 10^19 - 1, below 2^64, so this cannot overflow. Leading zeros
    // may leave fewer digits than drawn.
    for (int n = length(random); n > 0; --n) digits = digits * 10 + random() % 10;
    if (digits == 0) digits = 1;
    ASSERT_TRUE(agrees(digits, exponent(random)));
  }
}

TEST(ShortDecimal, TheEdgesAndTiesAreReadAsMpfrReadsThem) {
  // Above 2^65 neighbouring values are 4 apart. 2^65 + 18 lies between significands 2^63 + 4 and
  // 2^63 + 5 and goes down; 2^65 + 38 lies between 2^63 + 9 and 2^63 + 10 and goes up.
  const struct {
    const char* reason;
    std::uint64_t digits;
    int exponent;
  } cases[] = {
      {"the largest digits, the largest power", 9'999'999'999'999'999'999u, 19},
      {"the largest digits, the smallest power", 9'999'999'999'999'999'999u, -27},
      {"one at the smallest power", 1, -27},
      {"(2^64 + 9) * 2, halfway: down to the even neighbour", 3'689'348'814'741'910'325u, 1},
      {"(2^64 + 19) * 2, halfway: up to the even neighbour", 3'689'348'814'741'910'327u, 1},
      {"a tenth, never exact", 1, -1},
      {"the course's values", 1, -3},
      {"a phase", 7'200'000'001, -7},
  };
  for (const auto& c : cases) EXPECT_TRUE(agrees(c.digits, c.exponent)) << c.reason;
  EXPECT_FALSE(shortDecimalToExtended(1, 20)) << "beyond the largest power";
  EXPECT_FALSE(shortDecimalToExtended(1, -28)) << "beyond the smallest power";
  EXPECT_FALSE(shortDecimalToExtended(0, 0)) << "zero is the caller's";
}

}  // namespace
}  // namespace toe
