#include "numbers/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace toe {
namespace {

std::string digitsOf(const DecimalDigits& d) {
  return std::string(d.digits.begin(), d.digits.end());
}

// The C library's printf of an extended value is exact, with ties to even: an independent
// source of the 18 correctly rounded digits.
void expectSameAsPrintf(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", x);
  std::string expected(1, text[0]);
  expected.append(text + 2, 17);
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  const DecimalDigits d = toDecimalDigits(x);
  ASSERT_EQ(digitsOf(d), expected) << text;
  ASSERT_EQ(d.exponent, exponent) << text;
}

TEST(DecimalDigits, ZeroHasNoDigits) {
  EXPECT_TRUE(toDecimalDigits(0.0L).zero);
  EXPECT_TRUE(toDecimalDigits(-0.0L).zero);
  EXPECT_EQ(toDecimalDigits(0.0L).exponent, 0);
}

TEST(DecimalDigits, KnownValues) {
  const DecimalDigits big = toDecimalDigits(std::ldexp(1.0L, 120));
  EXPECT_EQ(digitsOf(big), "132922799578491587");
  EXPECT_EQ(big.exponent, 36);
  const DecimalDigits tenth = toDecimalDigits(-0.1L);  // the sign is not part of the digits
  EXPECT_EQ(digitsOf(tenth), "100000000000000000");
  EXPECT_EQ(tenth.exponent, -1);
  // 999999999999999999.5 is a tie at 18 digits that carries to a new power of ten.
  const DecimalDigits carried = toDecimalDigits(999999999999999999.5L);
  EXPECT_EQ(digitsOf(carried), "100000000000000000");
  EXPECT_EQ(carried.exponent, 18);
}

TEST(DecimalDigits, MatchesExactConversionAcrossTheRange) {
  const long double edges[] = {
      std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::min(),
      std::numeric_limits<long double>::denorm_min(),
      1e36L,
      std::nextafter(1e36L, 0.0L),
      0.0625L,
      0.9996L,
      123456.789L,
      1000000000000000005.0L,  // a tie at 18 digits, to even
      1000000000000000015.0L,
  };
  for (long double x : edges) expectSameAsPrintf(x);

  std::mt19937_64 random(18);
  for (int i = 0; i < 3000; ++i) {
    // Random significands at exponents that favour the range in use, with some anywhere.
    const int exponent = i % 10 == 0 ? static_cast<int>(random() % 32000) - 16000
                                     : static_cast<int>(random() % 300) - 150;
    const long double x =
        std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent - 63);
    expectSameAsPrintf(x);
  }
}

TEST(DecimalDigits, AUnitInTheLastPlaceCarriesThroughNines) {
  const struct {
    const char* reason;
    std::string digits, result;
    bool grew;
  } cases[] = {
      {"no carry", "129", "130", false},
      {"a carry through two nines", "1299", "1300", false},
      {"all nines make a new leading 1", "999", "1000", true},
      {"no digits: the unit itself", "", "1", true},
  };
  for (const auto& c : cases) {
    std::string digits = c.digits;
    EXPECT_EQ(addUnitInLastPlace(digits), c.grew) << c.reason;
    EXPECT_EQ(digits, c.result) << c.reason;
  }
}

}  // namespace
}  // namespace toe
