// The pieces of the graph and the table that a picture would not show wrong at a glance:
// round tick values, numbers with a decimal comma, and markup that stays markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "waveforms/decimal_text.h"
#include "waveforms/nice_scale.h"
#include "waveforms/svg_document.h"

namespace toe {
namespace {

bool isRound(double step) {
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
    EXPECT_GE(ticks.size(), 4u) << c.reason;
    EXPECT_LE(ticks.size(), 15u) << c.reason;
    for (const double tick : ticks) {
      const double multiple = tick / scale.step;
      EXPECT_NEAR(multiple, std::round(multiple), 1e-9) << c.reason << ": tick " << tick;
      // The labels show every tick exactly with the scale's decimals.
      const double shown = std::round(tick * std::pow(10.0, scale.decimals));
      EXPECT_NEAR(shown / std::pow(10.0, scale.decimals), tick, 1e-9 * scale.step) << c.reason;
    }
  }
}

TEST(DecimalText, WritesADecimalCommaAndNoSignOnZero) {
  EXPECT_EQ(fixedText(-0.25, 2), "-0,25");
  EXPECT_EQ(fixedText(12, 0), "12");
  EXPECT_EQ(fixedText(-0.0001, 2), "0,00") << "a value shown as zero has no sign";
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
    const DecimalParts got = shortestParts(p.x, 10);
    EXPECT_EQ(got.mantissa, p.mantissa) << p.x;
    EXPECT_EQ(got.exponent, p.exponent) << p.x;
  }
}

TEST(SvgDocument, EscapesMarkupAndClosesWhatIsOpen) {
  SvgDocument svg(100, 50);
  svg.begin("g", {{"font-family", "\"DejaVu Sans\" & co"}});
  svg.element("text", {{"x", svgNumber(1.005)}}, "R1 < R2 > 0 & i");
  const std::string text = svg.finish();
  EXPECT_NE(text.find("font-family=\"&quot;DejaVu Sans&quot; &amp; co\""), std::string::npos)
      << text;
  EXPECT_NE(text.find(">R1 &lt; R2 &gt; 0 &amp; i</text>"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("</g>\n</svg>\n")) << text;
  EXPECT_EQ(svgNumber(12.5), "12.5");
  EXPECT_EQ(svgNumber(-0.001), "0");
  EXPECT_EQ(svgNumber(3.14159), "3.14");
}

TEST(SvgDocument, NumbersAreTheShortestThatReadBackPlainOnATie) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {120, "120"},       // not 1.2e+02
      {10000, "10000"},   // a tie with 1e+04
      {100000, "1e+05"},  // shorter than 100000
      {0.07, "0.07"},     // not 7e-02
      {-1234567.89, "-1234567.89"},
      {1e20, "1e+20"},
      {2305843009213693952.0, "2305843009213693952"},  // 2^61: a whole number with all its digits
  };
  for (const auto& c : cases) EXPECT_EQ(svgNumber(c.x), c.text) << c.x;
}

// The numbers are written with printf's conversions, since std::to_chars for floating point is
// missing from some C++ libraries; where it is there, it is the reference for every digit.
std::string toChars(double x, std::chars_format format, int precision, bool comma) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  std::string text(buffer, error == std::errc() ? end : buffer);
  if (comma) std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

TEST(DecimalText, EveryDigitAsStdToCharsWritesIt) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    // Values over a wide range of magnitudes, and bit patterns of every kind.
    const double scale = std::pow(10.0, static_cast<int>(random() % 40) - 20);
    double x = std::ldexp(static_cast<double>(random() >> 11), -53) * scale;
    if (i % 2) {
      const std::uint64_t bits = random();
      std::memcpy(&x, &bits, sizeof x);
      if (!std::isfinite(x)) continue;
    }
    const int precision = static_cast<int>(random() % 14);
    std::string fixed = toChars(x, std::chars_format::fixed, precision, true);
    if (fixed.starts_with('-') && fixed.find_first_not_of("0,", 1) == std::string::npos)
      fixed.erase(0, 1);
    EXPECT_EQ(fixedText(x, precision), fixed) << x;
    std::string exponent = toChars(x, std::chars_format::scientific, precision, true);
    std::replace(exponent.begin(), exponent.end(), 'e', 'E');
    EXPECT_EQ(exponentText(x, precision + 1), exponent) << x;
    const std::string general = toChars(x, std::chars_format::general, precision + 1, true);
    const std::size_t e = general.find('e');
    const DecimalParts parts = shortestParts(x, precision + 1);
    EXPECT_EQ(parts.mantissa, general.substr(0, e)) << x;
    EXPECT_EQ(parts.exponent, e == std::string::npos ? 0 : std::atoi(general.c_str() + e + 1)) << x;
    const double rounded = std::round(x * 100) / 100;
    char shortest[64];
    const auto end =
        std::to_chars(shortest, shortest + sizeof shortest, rounded == 0 ? 0.0 : rounded).ptr;
    EXPECT_EQ(svgNumber(x), std::string(shortest, end)) << x;
  }
}

}  // namespace
}  // namespace toe
