/*
 * Checks how extended values become fixed-point or scientific text, and the rounding step beneath
 * it. A value is first reduced to 18 significant decimal digits and then rounded at the requested
 * place by looking at the next digit alone. The table goes through formatReal as a whole, while
 * the last test calls the two rounding steps directly.
 */
#include "numbers/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/support/extended_values.h"

namespace toe {
namespace {

using testing::ext;

struct FormatCase {
  const char* reason;
  long double x;
  // The width is a minimum: shorter text is padded on the left, longer text is never cut.
  int width, decimals;
  const char* text;
};

const FormatCase CASES[] = {
    {"zero", 0.0L, 8, 3, "   0.000"},
    {"negative zero keeps its sign", -0.0L, 8, 3, "  -0.000"},
    {"small positive rounds to zero", 0.0004L, 8, 3, "   0.000"},
    {"small negative rounds to zero with its sign", -0.0004L, 8, 3, "  -0.000"},
    {"a decimal tie rounds up in magnitude (printf: 0.062)", 0.0625L, 8, 3, "   0.063"},
    {"a negative tie too", -0.0625L, 8, 3, "  -0.063"},
    {"carry through nines makes a new leading digit", 0.9996L, 8, 3, "   1.000"},
    {"carry into the integer part", 9.9996L, 8, 3, "  10.000"},
    {"four decimals", 12.5L, 9, 4, "  12.5000"},
    {"zeros between the point and the first digit", 0.0041L, 12, 6, "    0.004100"},
    {"negative in a wide field", -0.4L, 12, 6, "   -0.400000"},
    {"the first digit alone rounds up", 0.0006L, 8, 3, "   0.001"},
    {"the first digit alone rounds down", 0.00049L, 8, 3, "   0.000"},
    {"too wide for the field is written whole", 123456.789L, 8, 3, "123456.789"},
    {"negative filling its field", -114.922L, 10, 3, "  -114.922"},
    {"two decimals", -47.36L, 6, 2, "-47.36"},
    {"rounded to 18 digits first, then by digit n alone (printf: 0.123)", 0xf.ced916872b020c4p-7L,
     8, 3, "   0.124"},
    {"past 18 significant digits every place is zero", 123456789012345678901.0L, 8, 3,
     "123456789012345679000.000"},
    {"more than 18 decimals count as 18", 0.5L, 4, 25, "0.500000000000000000"},
    {"below 10^36 stays fixed", 9.99999999999999999e35L, 8, 3,
     "999999999999999999000000000000000000.000"},
    {"from 10^36 the scientific form", std::ldexp(1.0L, 120), 8, 3, " 1.32922799578491587E+0036"},
    {"scientific, negative, field wider than the text", -1e40L, 30, 3,
     "    -1.00000000000000000E+0040"},
    {"the largest extended value", 1.18973149535723176502e+4932L, 8, 3,
     " 1.18973149535723177E+4932"},
};

TEST(FormatReal, FixedPointByTheRoundingRules) {
  for (const auto& c : CASES) {
    EXPECT_EQ(formatReal(ext(c.x), c.width, c.decimals), c.text) << c.reason;
  }
}

// The two rows that differ from a single rounding are real differences, not artefacts.
TEST(FormatReal, DiffersFromPrintfWhereTheRulesSaySo) {
  // Shows what a single rounding of the exact binary value gives. The first value lies just below
  // 0.1235, so printf goes down to 0.123; at 18 digits it has already become 0.1235, whose 5 then
  // rounds up to 0.124.
  char text[32];
  std::snprintf(text, sizeof text, "%8.3Lf", 0xf.ced916872b020c4p-7L);
  EXPECT_STREQ(text, "   0.123");
  std::snprintf(text, sizeof text, "%8.3Lf", 0.0625L);
  EXPECT_STREQ(text, "   0.062");
}

TEST(RoundToDecimals, ValueShowsAsZeroWhenNothingIsRetained) {
  // At three decimals the deciding fourth one of 0.00004 is 0, so no digit is kept and none is
  // carried in.
  EXPECT_TRUE(roundToDecimals(toDecimalDigits(ext(0.00004L)), 3).digits.empty());
  // Here the deciding digit is the leading 5 itself: nothing before it is kept, yet it carries a
  // new 1 into the third decimal, giving 1 * 10^-3.
  const RoundedDecimal up = roundToDecimals(toDecimalDigits(ext(0.0005L)), 3);
  EXPECT_EQ(up.digits, "1");
  EXPECT_EQ(up.exponent, -3);
}

}  // namespace
}  // namespace toe
