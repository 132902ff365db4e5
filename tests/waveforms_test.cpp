// The pieces of the graph and the table that a picture would not show wrong at a glance:
// round tick values, numbers with a decimal comma, and markup that stays markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "waveforms/csv_table.h"
#include "waveforms/decimal_text.h"
#include "waveforms/double_functions.h"
#include "waveforms/nice_scale.h"
#include "waveforms/sampling.h"
#include "waveforms/svg_document.h"

namespace toe {
namespace {

// Checks the number texts, axis scales, SVG markup and floating-point helpers in two ways: tables
// of chosen cases with known answers, and large sets of random doubles compared with what the C++
// library gives. isRound serves the scale test, while textSamples supplies the doubles and
// libraryText the expected texts for the rounding test. The generators have constant seeds, so a
// failure comes back when the same build runs again. The tests share no state and may run in any
// order.
bool isRound(double step) {
  // The 1e-12 keeps a power of ten whose logarithm falls a hair short of a whole number out of the
  // decade below, where its mantissa would be 10 and match nothing. For 0.02 the floor is -2 and
  // the mantissa 2. A zero or negative step gives NaN, which fails all three comparisons.
  const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-12));
  return std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
         std::fabs(mantissa - 5) < 1e-9;
}

TEST(NiceScale, TicksAtRoundValuesCoverTheRange) {
  const struct {
    const char* reason;
    double low, high;
  } cases[] = {
      {"a current's swing", -9.83, 9.17},
      {"a voltage's swing", -165.4, 165.4},
      {"one sign only", 0, 0.0451},
      {"small values", -3.2e-7, 1.1e-6},
      {"large values", -2.4e5, 7.9e5},
      {"equal ends", 5, 5},
      {"both zero", 0, 0},
  };
  for (const auto& c : cases) {
    const NiceScale scale = niceScale(c.low, c.high, 8);
    EXPECT_TRUE(isRound(scale.step)) << c.reason << ": step " << scale.step;
    EXPECT_LE(scale.low, c.low) << c.reason;
    EXPECT_GE(scale.high, c.high) << c.reason;
    const std::vector<double> ticks = scale.ticks();
    // For the cases with equal ends this also demands that the range be widened, since a single
    // point could not hold four ticks.
    EXPECT_GE(ticks.size(), 4u) << c.reason;
    EXPECT_LE(ticks.size(), 15u) << c.reason;
    for (const double tick : ticks) {
      // Counting in steps makes the tolerance relative, so one bound serves both the steps near
      // 1e-7 and those near 1e5.
      const double multiple = tick / scale.step;
      EXPECT_NEAR(multiple, std::round(multiple), 1e-9) << c.reason << ": tick " << tick;
      // The labels show every tick exactly with the scale's decimals.
      const double shown = std::round(tick * std::pow(10.0, scale.decimals));
      // With a step of 0.005 and three decimals, the tick 0.015 comes back as 0.015; with two
      // decimals it would come back a whole step away and fail.
      EXPECT_NEAR(shown / std::pow(10.0, scale.decimals), tick, 1e-9 * scale.step) << c.reason;
    }
  }
}

TEST(DecimalText, WritesADecimalCommaAndNoSignOnZero) {
  EXPECT_EQ(fixedText(-0.25, 2), "-0,25");
  EXPECT_EQ(fixedText(12, 0), "12");
  EXPECT_EQ(fixedText(-0.0001, 2), "0,00") << "a value shown as zero has no sign";
  // The second argument counts all significant digits, so 12 means one before the comma and eleven
  // after it.
  EXPECT_EQ(exponentText(-3.44312345678, 12), "-3,44312345678E+00");
  EXPECT_EQ(exponentText(-0.0, 12), "0,00000000000E+00");
  EXPECT_EQ(exponentText(4.5e-5, 12), "4,50000000000E-05");

  const struct {
    double x;
    const char* mantissa;
    int exponent;
  } parts[] = {
      {0.01, "0,01", 0}, {0.000015, "1,5", -5}, {100, "100", 0}, {-203498.924, "-203498,924", 0}};
  for (const auto& p : parts) {
    // The exponent stays 0 while the number is written out plainly: 0.01 keeps its zeros, but
    // 0.000015 becomes 1,5 with exponent -5. Ten is the limit of significant digits, not a width
    // to fill.
    const DecimalParts got = shortestParts(p.x, 10);
    EXPECT_EQ(got.mantissa, p.mantissa) << p.x;
    EXPECT_EQ(got.exponent, p.exponent) << p.x;
  }
}

TEST(SvgDocument, EscapesMarkupAndClosesWhatIsOpen) {
  SvgDocument svg(100, 50);
  svg.begin("g", {{"font-family", "\"DejaVu Sans\" & co"}});
  svg.element("text", {{"x", svgNumber(1.005)}}, "R1 < R2 > 0 & i");
  // The "g" element is still open here, so finish() has to close it, and before the root element.
  const std::string text = svg.finish();
  EXPECT_NE(text.find("font-family=\"&quot;DejaVu Sans&quot; &amp; co\""), std::string::npos)
      << text;
  EXPECT_NE(text.find(">R1 &lt; R2 &gt; 0 &amp; i</text>"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("</g>\n</svg>\n")) << text;
  EXPECT_EQ(svgNumber(12.5), "12.5");
  // Two decimals round this to zero, and the sign must go with the digits, or the text would be
  // "-0".
  EXPECT_EQ(svgNumber(-0.001), "0");
  EXPECT_EQ(svgNumber(3.14159), "3.14");
}

// The texts against the C++ library's, which writes the exact binary value rounded to
// nearest, a tie to even: random doubles, and those on or next to a decimal tie.
std::string libraryText(double x, std::chars_format format, int precision) {
  // Room for any finite double in fixed form: at most 309 digits before the point, then the sign,
  // the point and the few decimals asked for.
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision).ptr;
  std::string text(buffer, end);
  for (char& c : text) c = c == '.' ? ',' : c == 'e' ? 'E' : c;
  return text;
}

std::vector<double> textSamples() {
  std::mt19937_64 random(3);
  std::vector<double> samples;
  for (int i = 0; i < 100'000; ++i) {
    // Scaling by a random power of two spreads the samples over many magnitudes; a plain uniform
    // range would give almost no small numbers.
    const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution(-60, 60)(random));
    samples.push_back(x);
  }
  // The doubles nearest to ties of the 12th digit: about one in twenty lies so near that its
  // 18 digits end in 500000 and cannot tell the way by themselves.
  for (int i = 0; i < 20'000; ++i) {
    // Adding ten billion and dropping the first character keeps leading zeros: 42 becomes
    // "0000000042". The remainder is cast to int before 20 is taken away, because the unsigned
    // subtraction would wrap; the exponents run from -20 to 19.
    const std::string tie = std::to_string(random() % 9 + 1) + "." +
                            std::to_string(10'000'000'000 + random() % 10'000'000'000).substr(1) +
                            "5e" + std::to_string(static_cast<int>(random() % 40) - 20);
    samples.push_back(std::strtod(tie.c_str(), nullptr));
  }
  // Ties of the 12th digit and of few decimals, exact in binary, and their neighbours.
  for (const double tie : {1000000000005.0, 1000000000015.0, 2.5, 0.125, 0.375, 0.0625,
                           4503599627370497.0, 12345678901.25, 0.5, 0.05}) {
    // The neighbours show whether the tie itself was recognised: with no decimals 2.5 gives 2, the
    // even digit, as does the double just below it, while the one just above gives 3.
    for (const double x : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300), -tie}) {
      samples.push_back(x);
    }
  }
  return samples;
}

TEST(DecimalText, RoundsTheExactValueAsTheLibraryDoes) {
  for (const double x : textSamples()) {
    // The library's precision counts only the digits after the comma, hence one less than
    // exponentText is given.
    ASSERT_EQ(exponentText(x, TABLE_DIGITS),
              libraryText(x, std::chars_format::scientific, TABLE_DIGITS - 1))
        << std::hexfloat << x;
    for (const int decimals : {0, 1, 2, 3, 6}) {
      std::string expected = libraryText(x, std::chars_format::fixed, decimals);
      // Beyond 18 significant digits the text is not meant to be exact.
      const std::size_t lead = expected.find_first_not_of("-0,");
      // Counting starts at the first significant digit and skips the comma: "-0,001500" has four.
      // A text of zeros alone has no such digit and is still compared.
      if (lead != std::string::npos &&
          std::count_if(expected.begin() + static_cast<std::ptrdiff_t>(lead), expected.end(),
                        [](char c) { return c != ','; }) > 18) {
        continue;
      }
      // The library writes -0.0001 with two decimals as "-0,00", but fixedText drops the sign of a
      // shown zero, so the expected text loses it too. The search starts at 1 to pass over the
      // sign.
      if (expected.starts_with('-') && expected.find_first_not_of("0,", 1) == std::string::npos) {
        expected.erase(0, 1);
      }
      ASSERT_EQ(fixedText(x, decimals), expected) << std::hexfloat << x << ", " << decimals;
    }
    const std::string general = libraryText(x, std::chars_format::general, 10);
    const std::size_t e = general.find('E');
    const DecimalParts parts = shortestParts(x, 10);
    // Without an 'E' the position is npos, so substr takes the whole text and the exponent
    // expected below is 0. From "1,5E-05" come "1,5" and -5.
    ASSERT_EQ(parts.mantissa, general.substr(0, e)) << std::hexfloat << x;
    ASSERT_EQ(parts.exponent, e == std::string::npos ? 0 : std::atoi(general.c_str() + e + 1));
  }
}

TEST(DoubleFunctions, NearestWholeTakesHalvesAwayFromZero) {
  const struct {
    double x, whole;
  } cases[] = {
      {0.5, 1},
      {-0.5, -1},
      {2.5, 3},
      {-2.5, -3},
      {0.49999999999999994, 0},  // x + 0.5 would round up to 1 (as mingw-w64's round does)
      {-1.4999999999999998, -1},
      {4503599627370495.5, 4503599627370496},
      {9007199254740991.0, 9007199254740991.0},
      {1e300, 1e300},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearestWhole(c.x), c.whole) << std::hexfloat << c.x;
  }
  // Needs its own check, because the comparisons above take -0 and 0 as equal.
  EXPECT_TRUE(std::signbit(nearestWhole(-0.25))) << "as the C library keeps the sign";
  EXPECT_EQ(nearestInteger(-7.5), -8);
}

TEST(DoubleFunctions, WholeNumbersAboveAndBelowAreTheLibrarys) {
  std::mt19937_64 random(9);
  // The edges: both zeros, the largest doubles below 2^52 that still have a fraction, values too
  // large to have one, and the smallest subnormals, whose whole numbers above and below are 1 and
  // 0, or -0 and -1.
  std::vector<double> samples = {0.0,    -0.0,         0.5,           -0.5,   1.0,
                                 -1.0,   0x1p52 - 0.5, -0x1p52 + 0.5, 0x1p52, 1e300,
                                 -1e300, 4.9e-324,     -4.9e-324};
  for (int i = 0; i < 100'000; ++i) {
    samples.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                 std::uniform_int_distribution(-5, 60)(random)));
  }
  // Bits are compared because == cannot tell -0 from 0, and the ceiling of -0.5 is -0.
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  for (const double x : samples) {
    ASSERT_EQ(bits(wholeAtOrBelow(x)), bits(std::floor(x))) << std::hexfloat << x;
    ASSERT_EQ(bits(wholeAtOrAbove(x)), bits(std::ceil(x))) << std::hexfloat << x;
  }
}

TEST(DoubleFunctions, RemainderIsExactlyTheLibrarys) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 100'000; ++i) {
    // Up to 2^130 the quotient by 360 has far more bits than a double holds, so a remainder found
    // by rounding the quotient and subtracting would differ from fmod, which is exact.
    const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution(-20, 130)(random));
    // One divisor in four is random, the others 360. Drawing from 0.5 to 1 before scaling keeps it
    // positive and away from zero.
    const double m = i % 4 == 0 ? std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                             std::uniform_int_distribution(-20, 40)(random))
                                : 360;
    ASSERT_EQ(remainderOf(x, m), std::fmod(x, m)) << std::hexfloat << x << " mod " << m;
  }
  // A zero remainder keeps the sign of x, which the equality above cannot see.
  EXPECT_TRUE(std::signbit(remainderOf(-720, 360)));
}

TEST(DoubleFunctions, PowersOfTenAreTheNearestDoubles) {
  // 10^22 is the largest power of ten that a double holds exactly. The negative powers are not
  // exact, so the measure is the nearest double, as strtod reads it.
  for (int n = -22; n <= 22; ++n) {
    const std::string decimal = "1e" + std::to_string(n);
    EXPECT_EQ(powerOfTen(n), std::strtod(decimal.c_str(), nullptr)) << decimal;
  }
}

TEST(Sampling, TheSettledFractionsLogarithm) {
  // Equality is exact on purpose: whoever changes the fraction must also change the logarithm, to
  // its last bit.
  EXPECT_EQ(LOG_SETTLED_FRACTION, std::log(SETTLED_FRACTION));
}

}  // namespace
}  // namespace toe
