#include "numbers/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/support/extended_values.h"
#include "tests/support/stop_code.h"

namespace toe {
namespace {

using testing::ext;
using testing::ld;
using testing::stopCodeOf;
using Bytes = Real48::Bytes;

struct StoreCase {
  const char* reason;
  long double x;
  Bytes bytes;
};

// The scale of the largest exponent byte: 255 - 129 = 126. The smallest nonzero byte gives 1 - 129
// = -128, which is SMALLEST.
const long double TWO_POW_126 = std::ldexp(1.0L, 126);
const long double SMALLEST = std::ldexp(1.0L, -128);

// One unit of the last place at 1.0 is 2^-39, so 1 + 2^-40 lies exactly between two stored values
// and goes up to fraction 1, seen as 1 in byte 1. An empty byte list stands for six zero bytes.
const StoreCase STORE_CASES[] = {
    {"one: exponent 129, no fraction", 1.0L, {0x81, 0, 0, 0, 0, 0}},
    {"sign in the top bit of byte 5, fraction's top bit below it", -1.5L, {0x81, 0, 0, 0, 0, 0xC0}},
    {"lowest fraction bit in byte 1", 1.0L + std::ldexp(1.0L, -39), {0x81, 1, 0, 0, 0, 0}},
    {"the smallest magnitude is kept", SMALLEST, {0x01, 0, 0, 0, 0, 0}},
    {"just below 2^-128 is zero, although it would round up to it",
     ld(testing::nextTowardZero(ext(SMALLEST))),
     {}},
    {"2^-129 is zero", std::ldexp(1.0L, -129), {}},
    {"a tiny negative value is zero, with no sign", -1e-40L, {}},
    {"negative zero is stored as zero", -0.0L, {}},
    {"a denormal extended value is zero", std::ldexp(1.0L, -16440), {}},
    {"tie on the 41st bit rounds up, where ties-to-even would keep 1.0",
     1.0L + std::ldexp(1.0L, -40),
     {0x81, 1, 0, 0, 0, 0}},
    {"a negative tie rounds away from zero on the magnitude",
     -(1.0L + std::ldexp(1.0L, -40)),
     {0x81, 1, 0, 0, 0, 0x80}},
    {"just below the tie stays down",
     1.0L + std::ldexp(1.0L, -40) - std::ldexp(1.0L, -63),
     {0x81, 0, 0, 0, 0, 0}},
    {"bits after the 41st are not looked at",
     1.0L + std::ldexp(1.0L, -41) * 1.5L,
     {0x81, 0, 0, 0, 0, 0}},
    {"rounding carries out of the 40 bits into the exponent",
     2.0L - std::ldexp(1.0L, -40),
     {0x82, 0, 0, 0, 0, 0}},
    {"the largest value",
     (2.0L - std::ldexp(1.0L, -39)) * TWO_POW_126,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"just below the overflow threshold truncates to the largest",
     (2.0L - std::ldexp(1.0L, -40) - std::ldexp(1.0L, -63)) * TWO_POW_126,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
};

TEST(Real48Store, RoundsAndLaysOutBytes) {
  for (const auto& c : STORE_CASES) {
    EXPECT_EQ(Real48::store(ext(c.x)).bytes(), c.bytes) << c.reason;
  }
}

TEST(Real48Store, OverflowsFromTheRoundedThresholdUp) {
  // The first value is half a unit below 2^127. Rounding carries it to 2^127, whose exponent would
  // need 127 + 129 = 256 and no longer fits in a byte.
  const long double cases[] = {
      (2.0L - std::ldexp(1.0L, -40)) * TWO_POW_126,  // rounds up to 2^127
      std::ldexp(1.0L, 127),
      -std::ldexp(1.0L, 127),
      1e39L,
  };
  for (long double x : cases) {
    EXPECT_EQ(stopCodeOf([x] { Real48::store(ext(x)); }), StopCode::Overflow)
        << static_cast<double>(x);
  }
}

TEST(Real48Load, IsExactAndZeroIsPositive) {
  EXPECT_EQ(Real48::fromBytes({0x81, 0, 0, 0, 0, 0xC0}).load(), ext(-1.5L));
  EXPECT_EQ(Real48::fromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).load(),
            ext((2.0L - std::ldexp(1.0L, -39)) * TWO_POW_126));
  // An exponent byte of zero means zero by itself; 0x85 has the sign bit set, and it must not leak
  // into a negative zero.
  const Ext zero = Real48::fromBytes({0, 1, 2, 3, 4, 0x85}).load();
  EXPECT_EQ(zero, ext(0.0L));
  EXPECT_FALSE(zero.negative());
  EXPECT_FALSE(Real48::store(ext(-1e-40L)).load().negative());
}

// Over random values across the whole range: the stored value is within half a unit of the
// 40th bit, and an exact half goes away from zero. Differences of such close values are
// exact in the extended format.
TEST(Real48Store, RoundsHalfAwayFromZeroOverTheRange) {
  // The fixed seed makes a failing value come back on the next run.
  std::mt19937_64 random(48);
  // These are the exponents that the nonzero exponent bytes 1 to 255 can hold.
  std::uniform_int_distribution<int> exponents(-128, 126);
  for (int i = 0; i < 20000; ++i) {
    // Dropping one bit leaves a 63-bit fraction, so the mantissa lies in [1, 2) and fits the
    // 64-bit significand of the extended format without rounding.
    const long double mantissa =
        1.0L + static_cast<long double>(random() >> 1) * std::ldexp(1.0L, -63);
    const int exponent = exponents(random);
    const long double x = std::ldexp(i % 2 ? -mantissa : mantissa, exponent);
    // The weight of the 40th significant bit at this exponent; for exponent 0 it is 2^-39.
    const long double unit = std::ldexp(1.0L, exponent - 39);
    const long double stored = ld(Real48::store(ext(x)).load());
    const long double error = std::fabs(stored - x);
    ASSERT_LE(error, unit / 2) << "x = " << static_cast<double>(x);
    // The bound above accepts an exact half in either direction, so the direction is checked here,
    // on magnitudes, to cover both signs.
    if (error == unit / 2) {
      ASSERT_GT(std::fabs(stored), std::fabs(x));
    }
    // Storing must change nothing the second time, or values would drift when they are loaded and
    // stored again.
    ASSERT_EQ(ld(Real48::store(ext(stored)).load()), stored) << "a stored value stores as itself";
  }
}

// Every stored value is a double: the conversion keeps each bit, whatever the exponent.
TEST(Real48ToDouble, IsExact) {
  // In the row with bytes in order, 0x84 gives exponent 132 - 129 = 3. The implied leading one
  // takes the place of the sign bit and turns 0x05 into 0x85, so the 40-bit integer 0x8504030201
  // is scaled by 2^(3 - 39) = 2^-36.
  const struct {
    const char* reason;
    Bytes bytes;
    double value;
  } cases[] = {
      {"one", {0x81, 0, 0, 0, 0, 0}, 1.0},
      {"the sign bit, and the fraction's top bit below it", {0x81, 0, 0, 0, 0, 0xC0}, -1.5},
      {"the lowest fraction bit", {0x81, 1, 0, 0, 0, 0}, 1.0 + std::ldexp(1.0, -39)},
      {"every fraction bit", {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 2.0 - std::ldexp(1.0, -39)},
      {"bytes in their order, lowest first",
       {0x84, 0x01, 0x02, 0x03, 0x04, 0x05},
       std::ldexp(static_cast<double>(0x8504030201ULL), -36)},
      {"the smallest magnitude", {0x01, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128)},
      {"the largest value",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
       std::ldexp(2.0 - std::ldexp(1.0, -39), 126)},
      {"a zero exponent byte is zero, whatever the other bytes", {0, 1, 2, 3, 4, 0x85}, 0.0},
  };
  for (const auto& c : cases) {
    const double converted = Real48::fromBytes(c.bytes).toDouble();
    EXPECT_EQ(converted, c.value) << c.reason;
    // Equality takes 0.0 and -0.0 as the same, so only this line catches a sign carried over from
    // the bytes of a zero.
    EXPECT_EQ(std::signbit(converted), std::signbit(c.value)) << c.reason;
  }
}

}  // namespace
}  // namespace toe
