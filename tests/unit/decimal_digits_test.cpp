#include "numbers/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "numbers/detail/big_integer.h"
#include "numbers/run_stop.h"
#include "tests/support/extended_values.h"

namespace toe {
namespace {

using testing::ext;
using testing::ld;

std::string digitsOf(const DecimalDigits& d) {
  return std::string(d.digits.begin(), d.digits.end());
}

// The C library's printf of an extended value is exact, with ties to even: an independent
// source of the 18 correctly rounded digits. The value is x's nearest extended one.
void expectSameAsPrintf(long double literal) {
  const long double x = ld(ext(literal));
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", x);
  std::string expected(1, text[0]);
  expected.append(text + 2, 17);
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  const DecimalDigits d = toDecimalDigits(ext(x));
  ASSERT_EQ(digitsOf(d), expected) << text;
  ASSERT_EQ(d.exponent, exponent) << text;
}

TEST(DecimalDigits, ZeroHasNoDigits) {
  EXPECT_TRUE(toDecimalDigits(ext(0.0L)).zero);
  EXPECT_TRUE(toDecimalDigits(ext(-0.0L)).zero);
  EXPECT_EQ(toDecimalDigits(ext(0.0L)).exponent, 0);
}

TEST(DecimalDigits, KnownValues) {
  const DecimalDigits big = toDecimalDigits(ext(std::ldexp(1.0L, 120)));
  EXPECT_EQ(digitsOf(big), "132922799578491587");
  EXPECT_EQ(big.exponent, 36);
  const DecimalDigits tenth = toDecimalDigits(ext(-0.1L));  // the sign is not part of the digits
  EXPECT_EQ(digitsOf(tenth), "100000000000000000");
  EXPECT_EQ(tenth.exponent, -1);
  // 999999999999999999.5 is a tie at 18 digits that carries to a new power of ten.
  const DecimalDigits carried = toDecimalDigits(ext(999999999999999999.5L));
  EXPECT_EQ(digitsOf(carried), "100000000000000000");
  EXPECT_EQ(carried.exponent, 18);
}

TEST(DecimalDigits, MatchesExactConversionAcrossTheRange) {
  const long double edges[] = {
      ld(testing::EXTENDED_MAX),
      ld(testing::EXTENDED_MIN_NORMAL),
      ld(testing::EXTENDED_DENORMAL_MIN),
      1e36L,
      ld(testing::nextTowardZero(ext(1e36L))),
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

// The conversion reads the fields whatever they hold, so it ends for every bit pattern: an
// infinity is 2^16384, and the widest exact value, the largest significand at the
// denormals' exponent, fits the storage.
TEST(DecimalDigits, EveryBitPatternHasDigits) {
  const struct {
    const char* reason;
    Ext x;
    const char* digits;
    int exponent;
  } cases[] = {
      {"an infinity reads as 2^16384", Ext::fromFields(false, 0x7FFF, Ext::INTEGER_BIT),
       "118973149535723177", 4932},
      {"the largest pattern, a NaN", Ext::fromFields(true, 0x7FFF, ~std::uint64_t{0}),
       "237946299071446353", 4932},
      {"the widest exact value, (2^64 - 1) * 2^-16445",
       Ext::fromFields(false, 0, ~std::uint64_t{0}), "672420628622418701", -4932},
  };
  for (const auto& c : cases) {
    const DecimalDigits d = toDecimalDigits(c.x);
    EXPECT_EQ(digitsOf(d), c.digits) << c.reason;
    EXPECT_EQ(d.exponent, c.exponent) << c.reason;
  }
  expectSameAsPrintf(ld(Ext::fromFields(false, 0, ~std::uint64_t{0})));
}

// The widest exact value above fills the big integer's storage to within four limbs; growing
// past the storage must end the run as an internal fault rather than write beyond it or drop
// a carry, whichever operation grows it.
TEST(BigInteger, OutgrowingItsStorageIsAnInternalFault) {
  const struct {
    const char* reason;
    void (*grow)(BigInteger&);
  } cases[] = {
      {"a shift one limb past the storage",
       [](BigInteger& n) { n.shiftLeft(32 * BigInteger::CAPACITY); }},
      {"a power of five with more bits than the storage",
       [](BigInteger& n) { n.multiplyByPowerOf5(16600); }},
      {"a carry out of the last limb",
       [](BigInteger& n) {
         n.shiftLeft(32 * BigInteger::CAPACITY - 64);
         for (int i = 0; i < 40; ++i) n.multiplyAdd(0xFFFF'FFFFu, 0);
       }},
  };
  for (const auto& c : cases) {
    BigInteger n(1);
    try {
      c.grow(n);
      ADD_FAILURE() << c.reason << ": no fault";
    } catch (const InternalFault& fault) {
      EXPECT_EQ(internalFaultMessage(fault), "Internal error: a big integer outgrew its storage.")
          << c.reason;
    }
  }
  BigInteger widest(~std::uint64_t{0});
  widest.multiplyByPowerOf5(16445);
  EXPECT_EQ(widest.bitLength(), 38249) << "the largest value the conversions need fits";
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
