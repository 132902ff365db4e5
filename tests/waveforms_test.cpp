// The pieces of the graph and the table that a picture would not show wrong at a glance:
// round tick values, numbers with a decimal comma, and markup that stays markup.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace toe
