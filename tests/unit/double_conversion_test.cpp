// Doubles into the extended format and back, against the host's own long double conversions,
// which round correctly: every double exactly, and every extended value to its nearest double,
// through the denormals and the overflow.
#include "numbers/double_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "tests/support/extended_values.h"

namespace toe {
namespace {

using testing::ext;
using testing::ld;

bool sameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(DoubleConversion, EveryDoubleIsAnExtendedValue) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200'000; ++i) {
    // Any bit pattern but the infinities and NaNs: normals, denormals, zeros.
    const double x = std::bit_cast<double>(random() & ~(std::uint64_t{1} << 62));
    ASSERT_EQ(ld(extendedOf(x)), static_cast<long double>(x)) << std::hexfloat << x;
    ASSERT_TRUE(sameDouble(nearestDouble(extendedOf(x)), x)) << std::hexfloat << x;
  }
  EXPECT_TRUE(testing::sameBits(extendedOf(-0.0), Ext::fromFields(true, 0, 0)));
  EXPECT_TRUE(extendedOf(-std::numeric_limits<double>::infinity()).isInfinity());
  EXPECT_TRUE(extendedOf(std::numeric_limits<double>::quiet_NaN()).isNaN());
}

TEST(DoubleConversion, AnExtendedValueRoundsToTheNearestDouble) {
  std::mt19937_64 random(11);
  const int lowest = Ext::EXPONENT_BIAS - 1100, highest = Ext::EXPONENT_BIAS + 1030;
  for (int i = 0; i < 200'000; ++i) {
    std::uint64_t significand = random() | Ext::INTEGER_BIT;
    // One in four a tie or next to one: the bits below the double's last place 100...0.
    if (random() % 4 == 0) significand = (significand & ~std::uint64_t{0x7FF}) | 0x400;
    if (random() % 8 == 0) significand += random() % 3 - 1;
    const auto exponent = static_cast<std::uint16_t>(lowest + random() % (highest - lowest));
    const Ext x = Ext::fromFields(random() % 2 == 1, exponent, significand);
    ASSERT_TRUE(sameDouble(nearestDouble(x), static_cast<double>(ld(x))))
        << std::hexfloat << ld(x) << ": " << nearestDouble(x);
  }
  const struct {
    const char* reason;
    long double x;
    double nearest;
  } cases[] = {
      {"half the smallest denormal is a tie, to the even zero", 0x1p-1075L, 0.0},
      {"above it, the smallest denormal", 0x1.0000000000000002p-1075L, 0x1p-1074},
      {"the largest denormal rounding up to the smallest normal", 0x1.ffffffffffffffp-1023L,
       0x1p-1022},
      {"all nines up to the next power", 0x1.fffffffffffffffep0L, 2.0},
      {"beyond the largest double", 0x1.fffffffffffff8p1023L,
       std::numeric_limits<double>::infinity()},
      {"just below that tie, the largest double", 0x1.fffffffffffff7fep1023L,
       std::numeric_limits<double>::max()},
      {"a negative tie to even", -0x1.00000000000008p0L, -1.0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(sameDouble(nearestDouble(ext(c.x)), c.nearest)) << c.reason;
  }
  EXPECT_TRUE(sameDouble(nearestDouble(Ext::fromFields(true, 0, 0)), -0.0));
}

}  // namespace
}  // namespace toe
