// The table's cells written in place against fixedText, which rounds the exact decimal value:
// the same text on every value; and next to the halves, where the quick way gives up, both
// against the C++ library's text.
#include "numbers/fixed_decimals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "numbers/decimal_rounding.h"
#include "tests/support/library_text.h"

namespace toe {
namespace {

std::string appended(double x, int decimals, char decimalSign = ',') {
  const FixedDecimalsColumn column(decimals, decimalSign);
  // Marks beyond the room show a write past it.
  std::string text(column.room(std::fabs(x)) + 8, '|');
  const char* end = FixedDecimalsColumn::writeRow(text.data(), {&column, 1}, {&x, 1}, ';');
  EXPECT_EQ(text.substr(column.room(std::fabs(x))), "||||||||") << x << " beyond its room";
  return text.substr(0, static_cast<std::size_t>(end - text.data()));
}

TEST(FixedDecimals, TheExamplesReadAsATableShowsThem) {
  const struct {
    const char* reason;
    double x;
    int decimals;
    const char* text;
  } cases[] = {
      {"a tie to the even 2", 0.125, 2, "0,12"},
      {"a tie to the even 8", 0.375, 2, "0,38"},
      {"a whole tie down", 2.5, 0, "2"},
      {"a whole tie up", 3.5, 0, "4"},
      {"a negative value that rounds to zero has no sign", -0.0004, 3, "0,000"},
      {"nor has a negative zero", -0.0, 2, "0,00"},
      {"a negative value", -1.25e-11, 12, "-0,000000000013"},
      {"just above a tie rounds up", 0.12500000000000003, 2, "0,13"},
      {"the smallest denormal", 5e-324, 5, "0,00000"},
      {"a large value goes the exact way", 1.5e17, 3, "150000000000000000,000"},
      {"more decimals than a product holds: 18 digits, then zeros", 1.0 / 3, 40,
       "0,3333333333333333150000000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(appended(c.x, c.decimals), c.text) << c.reason;
    EXPECT_EQ(appended(c.x, c.decimals), fixedText(c.x, c.decimals)) << c.reason;
  }
  EXPECT_EQ(appended(-2.75, 1, '.'), "-2.8") << "the English decimal point";
}

// A row's cells one after another, whichever way each of them takes: the exact way beyond
// a product, no decimals, a tie, the quick way.
TEST(FixedDecimals, ARowIsItsCellsWithTheSeparatorBetween) {
  const FixedDecimalsColumn columns[] = {{3, ','}, {0, ','}, {2, ','}, {40, ','}, {5, ','}};
  const double values[] = {1.5e17, 2.5, -0.125, 1.0 / 3, -3.14159};
  std::string text(512, '|');
  const char* end = FixedDecimalsColumn::writeRow(text.data(), columns, values, ';');
  EXPECT_EQ(text.substr(0, static_cast<std::size_t>(end - text.data())),
            "150000000000000000,000;2;-0,12;0,3333333333333333150000000000000000000000;-3,14159");
}

TEST(FixedDecimals, MillionsOfValuesAreWrittenAsFixedTextWritesThem) {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> decade(-22, 19);
  std::uniform_int_distribution<int> decimals(0, 30);
  for (int i = 0; i < 1'000'000; ++i) {
    double x = std::pow(10.0, decade(random));
    if (i % 2 == 1) x = -x;
    // Every fourth one a short binary fraction, where ties happen.
    if (i % 4 == 3) x = std::ldexp(std::round(std::ldexp(x, 20)), -20);
    const int d = decimals(random);
    ASSERT_EQ(appended(x, d), fixedText(x, d)) << x << " with " << d << " decimals";
  }
}

// Within a few units of the last place of a half of the last decimal, where one product
// cannot tell which way the exact value rounds: ties, and values a hair either side.
TEST(FixedDecimals, ValuesNextToAHalfOfTheLastDecimal) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> decimals(0, 22);
  std::uniform_real_distribution<double> digits(0, 15);
  for (int i = 0; i < 1'000'000; ++i) {
    const int d = decimals(random);
    const double whole = std::floor(std::pow(10.0, digits(random)));
    double x = (whole + 0.5) / std::pow(10.0, d);
    for (int step = i % 7 - 3; step != 0; step += step < 0 ? 1 : -1) {
      x = std::nextafter(x, step < 0 ? 0.0 : 1e300);
    }
    if (i % 2 == 1) x = -x;
    const std::string text = appended(x, d);
    ASSERT_EQ(text, fixedText(x, d)) << x << " with " << d << " decimals";
    // The library writes every digit, the program 18 and then zeros; these have at most 17
    // (16 of the whole number, one more for a carry), and no negative zero.
    std::string expected = testing::libraryText(x, std::chars_format::fixed, d);
    if (expected.starts_with('-') && expected.find_first_not_of("0,", 1) == std::string::npos) {
      expected.erase(0, 1);
    }
    ASSERT_EQ(text, expected) << x << " with " << d << " decimals";
  }
}

}  // namespace
}  // namespace toe
