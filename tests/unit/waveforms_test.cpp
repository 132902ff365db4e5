// The pieces of the graph and the table that a picture would not show wrong at a glance:
// round tick values, numbers with a decimal comma, and markup that stays markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "numbers/decimal_rounding.h"
#include "numbers/double_functions.h"
#include "tests/support/library_text.h"
#include "tests/support/whole_table.h"
#include "waveforms/axis_scale.h"
#include "waveforms/csv_table.h"
#include "waveforms/detail/decimal_text.h"
#include "waveforms/detail/graph_panels.h"
#include "waveforms/detail/sampling.h"
#include "waveforms/detail/time_windows.h"
#include "waveforms/nice_scale.h"
#include "waveforms/svg_document.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"
#include "waveforms/time_scales.h"

namespace toe {
namespace {

// The sign is judged after rounding: -0.25 keeps its minus at two decimals, while -0.0001 rounds
// to 0,00 and must lose it. The library's own text would keep the minus there, which the long
// comparison further down has to allow for.
TEST(DecimalText, WritesADecimalCommaAndNoSignOnZero) {
  EXPECT_EQ(fixedText(-0.25, 2), "-0,25");
  EXPECT_EQ(fixedText(12, 0), "12");
  EXPECT_EQ(fixedText(-0.0001, 2), "0,00") << "a value shown as zero has no sign";

  // A number splits into a mantissa text and a separate power of ten, so the caller can typeset
  // the exponent. An exponent of 0 means the number is written out plainly. 0.01 still is, but
  // 0.000015 is small enough to become 1,5 with exponent -5, the same switch that the library's
  // general format makes.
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

// The group opened here is never closed by the test, so the closing tag before the end of the
// document has to come from finish().
TEST(SvgDocument, EscapesMarkupAndClosesWhatIsOpen) {
  SvgDocument svg(100, 50);
  svg.begin("g", {{"font-family", "\"DejaVu Sans\" & co"}});
  svg.element("text", {{"x", svgNumber(1.005)}}, "R1 < R2 > 0 & i");
  // Four special characters in a row, with no plain text between them, and an element without
  // attributes, whose tag must have no stray space before its bracket.
  svg.element("text", {}, "&&<\"");
  const std::string text = svg.finish();
  EXPECT_NE(text.find("font-family=\"&quot;DejaVu Sans&quot; &amp; co\""), std::string::npos)
      << text;
  EXPECT_NE(text.find(">R1 &lt; R2 &gt; 0 &amp; i</text>"), std::string::npos) << text;
  EXPECT_NE(text.find("<text>&amp;&amp;&lt;&quot;</text>"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("</g>\n</svg>\n")) << text;
  EXPECT_EQ(svgNumber(12.5), "12.5");
  // -0.001 is less than half a hundredth, so it becomes zero, and zero is written without a minus.
  EXPECT_EQ(svgNumber(-0.001), "0");
  EXPECT_EQ(svgNumber(3.14159), "3.14");
}

// Coordinates are rounded to hundredths and trailing zeros dropped. The carry may run through the
// whole number: 9999.996 is 999999.6 hundredths, which round to 1000000 and give 10000. NaN and
// values as large as 1e16 come out as 0, so an attribute still holds a readable number, while 1e15
// is still written in full.
TEST(SvgDocument, NumbersInHundredthsWithoutTrailingZeros) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.05, "0.05"},
      {-0.05, "-0.05"},
      {0.5, "0.5"},
      {-0.004, "0"},
      {100, "100"},
      {-100.2, "-100.2"},
      {1000.009, "1000.01"},
      {9999.996, "10000"},
      {0.999, "1"},
      {1e15, "1000000000000000"},
      {1e16, "0"},
      {-1e300, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(svgNumber(c.x), c.text) << c.x;
    // The appending form must leave what the string already holds, so it starts with a prefix that
    // has to survive in front of the number.
    std::string appended = "x=";
    appendSvgNumber(appended, c.x);
    EXPECT_EQ(appended, std::string("x=") + c.text) << c.x;
  }
}

TEST(SvgDocument, PointsGoFirstAndTheOtherAttributesAreEscaped) {
  SvgDocument svg(100, 50);
  // The callback supplies the points while the tag is being written, and the attributes follow
  // them. Each coordinate goes through the same rounding to hundredths: -12.346 becomes -12.35 and
  // 0.004 becomes 0.
  svg.shape("polyline",
            [](SvgPoints& points) {
              points.add(0.5, -12.346);
              points.add(100, 0.004);
            },
            {{"stroke", "a\"b"}});
  // A coordinate shared by several points can be turned into text once and reused. The two calls
  // below mix that text with a plain double and with another ready text, and both must look the
  // same as formatting the doubles directly.
  const SvgNumberText shared(-7.5);
  svg.shape("polygon",
            [&](SvgPoints& points) {
              points.add(shared, 2);
              points.add(shared, SvgNumberText(0.25));
            },
            {});
  const std::string text = svg.finish();
  // The expected text runs without a break from the first shape to the closing svg tag, so it also
  // fixes one shape to a line, a comma within a point and one space between points.
  EXPECT_NE(text.find("\n<polyline points=\"0.5,-12.35 100,0\" stroke=\"a&quot;b\"/>\n"
                      "<polygon points=\"-7.5,2 -7.5,0.25\"/>\n</svg>\n"),
            std::string::npos)
      << text;
}

// The texts against the C++ library's, which writes the exact binary value rounded to
// nearest, a tie to even: random doubles, and those on or next to a decimal tie.
using testing::libraryText;

// The generator has a fixed seed, so a failure comes back on the next run. Each group of samples
// aims at a different risk: ordinary values over a wide range of magnitudes, decimal near-ties
// that doubles cannot hold exactly, and short ties with the doubles beside them.
std::vector<double> textSamples() {
  std::mt19937_64 random(3);
  std::vector<double> samples;
  for (int i = 0; i < 100'000; ++i) {
    const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution(-60, 60)(random));
    samples.push_back(x);
  }
  // The doubles nearest to ties of the 12th digit: about one in twenty lies so near that its
  // 18 digits end in 500000 and cannot tell the way by themselves.
  for (int i = 0; i < 20'000; ++i) {
    // Builds twelve significant digits ending in 5. Adding 10^10 before the conversion and
    // dropping the first character keeps the leading zeros: a remainder of 42 gives 10000000042,
    // then 0000000042, and so for instance 3.00000000425e-20. Without it the number of digits
    // would vary and the 5 would not stand in the twelfth place.
    const std::string tie = std::to_string(random() % 9 + 1) + "." +
                            std::to_string(10'000'000'000 + random() % 10'000'000'000).substr(1) +
                            "5e" + std::to_string(static_cast<int>(random() % 40) - 20);
    samples.push_back(std::strtod(tie.c_str(), nullptr));
  }
  // Ties of the 12th digit and of few decimals, exact in binary, and their neighbours.
  for (const double tie : {1000000000005.0, 1000000000015.0, 2.5, 0.125, 0.375, 0.0625,
                           4503599627370497.0, 12345678901.25, 0.5, 0.05}) {
    // The tie itself must go to the even digit, while its neighbours must go to the side on which
    // they lie. With no decimals, 2.5 gives 2, but the next double above it gives 3.
    for (const double x : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300), -tie}) {
      samples.push_back(x);
    }
  }
  return samples;
}

TEST(DecimalText, RoundsTheExactValueAsTheLibraryDoes) {
  for (const double x : textSamples()) {
    for (const int decimals : {0, 1, 2, 3, 6}) {
      std::string expected = libraryText(x, std::chars_format::fixed, decimals);
      // Beyond 18 significant digits the text is not meant to be exact.
      const std::size_t lead = expected.find_first_not_of("-0,");
      // Counts the digits from the first one that is not zero, leaving out the comma.
      // 1000000000005 with six decimals has 13 + 6 = 19 and is skipped; with three it has 16 and
      // is compared. A text of zeros alone has no such digit and is still compared.
      if (lead != std::string::npos &&
          std::count_if(expected.begin() + static_cast<std::ptrdiff_t>(lead), expected.end(),
                        [](char c) { return c != ','; }) > 18) {
        continue;
      }
      // The library writes a small negative value as -0,00, whereas fixedText drops the sign of a
      // shown zero. The minus is removed from the expectation only when nothing but zeros and the
      // comma follows it.
      if (expected.starts_with('-') && expected.find_first_not_of("0,", 1) == std::string::npos) {
        expected.erase(0, 1);
      }
      ASSERT_EQ(fixedText(x, decimals), expected) << std::hexfloat << x << ", " << decimals;
    }
    const std::string general = libraryText(x, std::chars_format::general, 10);
    // Without an E the search gives npos; substr then takes the whole text as the mantissa, and
    // the exponent is expected to be 0.
    const std::size_t e = general.find('E');
    const DecimalParts parts = shortestParts(x, 10);
    ASSERT_EQ(parts.mantissa, general.substr(0, e)) << std::hexfloat << x;
    ASSERT_EQ(parts.exponent, e == std::string::npos ? 0 : std::atoi(general.c_str() + e + 1));
  }
}

// The cases beyond the plain halves catch the shortcut of adding 0.5 and truncating.
// 4503599627370495.5 is the largest double with a fraction. 9007199254740991 is already whole, but
// adding 0.5 to it would round to the next even number, 9007199254740992.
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
  // The sign needs a check of its own, because -0.0 == 0.0 and a comparison by value would accept
  // either zero.
  EXPECT_TRUE(std::signbit(nearestWhole(-0.25))) << "as the C library keeps the sign";
  EXPECT_EQ(nearestInteger(-7.5), -8);
}

// Besides random values the samples hold the edges: both zeros, the smallest subnormals, and the
// last doubles below 2^52, from which on each double is whole and must come back unchanged.
TEST(DoubleFunctions, TheWholeNumberAboveIsTheLibrarys) {
  std::mt19937_64 random(9);
  std::vector<double> samples = {0.0,    -0.0,         0.5,           -0.5,   1.0,
                                 -1.0,   0x1p52 - 0.5, -0x1p52 + 0.5, 0x1p52, 1e300,
                                 -1e300, 4.9e-324,     -4.9e-324};
  for (int i = 0; i < 100'000; ++i) {
    samples.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                 std::uniform_int_distribution(-5, 60)(random)));
  }
  // Comparing bits tells the zeros apart: std::ceil(-0.5) is -0.0, and a result of +0.0 would pass
  // an ordinary comparison.
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  for (const double x : samples) {
    ASSERT_EQ(bits(wholeAtOrAbove(x)), bits(std::ceil(x))) << std::hexfloat << x;
  }
}

// The remainder has to be exact even when the quotient is far too large for a double. With x near
// 2^130 and a modulus of 360 the quotient is about 2^121, so subtracting a rounded multiple of the
// modulus would leave nothing but rounding error.
TEST(DoubleFunctions, RemainderIsExactlyTheLibrarys) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 100'000; ++i) {
    const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution(-20, 130)(random));
    // One pass in four draws its own modulus, from 2^-21 up to 2^40 and so never zero; the others
    // use 360, a full turn in degrees.
    const double m = i % 4 == 0 ? std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                             std::uniform_int_distribution(-20, 40)(random))
                                : 360;
    ASSERT_EQ(remainderOf(x, m), std::fmod(x, m)) << std::hexfloat << x << " mod " << m;
  }
  // The remainder takes the sign of x, so -720 leaves -0.0. The loop above compares by value and
  // could not notice a lost sign.
  EXPECT_TRUE(std::signbit(remainderOf(-720, 360)));
}

// Equality is demanded only up to 22 because 10^22 is the last power of ten that a double holds
// exactly. Its reciprocal then needs a single rounding, so the negative exponents can be the
// nearest doubles too.
TEST(DoubleFunctions, PowersOfTenAreTheNearestDoubles) {
  for (int n = -22; n <= 22; ++n) {
    const std::string decimal = "1e" + std::to_string(n);
    EXPECT_EQ(powerOfTen(n), std::strtod(decimal.c_str(), nullptr)) << decimal;
  }
}

TEST(DoubleFunctions, PowersOfTenBeyondTheExactOnesAreWithinTheirExponentInUlps) {
  for (int n = 23; n <= 308; ++n) {
    for (const int exponent : {n, -n}) {
      const std::string decimal = "1e" + std::to_string(exponent);
      const double nearest = std::strtod(decimal.c_str(), nullptr);
      // The unit is the gap to the next double above the reference, taken afresh for each
      // exponent. This keeps the bound meaningful at 1e-308, which is subnormal and where the
      // spacing no longer shrinks with the value.
      const double ulp = std::nextafter(nearest, INFINITY) - nearest;
      EXPECT_LE(std::fabs(powerOfTen(exponent) - nearest), n * ulp) << decimal;
    }
  }
  // One power past the range of double must overflow to infinity and not wrap or stop at the
  // largest finite value.
  EXPECT_EQ(powerOfTen(309), INFINITY);
}

TEST(TimeScales, TheSettledFractionsLogarithmAndTheSourcesPeriod) {
  EXPECT_EQ(LOG_SETTLED_FRACTION, std::log(SETTLED_FRACTION));
  // Neighbouring doubles near 0.02 lie about 3.5e-18 apart, so a tolerance of 1e-18 in effect asks
  // for the very same double.
  EXPECT_NEAR(SOURCE_PERIOD, 2 * std::numbers::pi / 314, 1e-18);
}

// The power is a multiple of three that leaves the largest value at 1 or more in the prefixed
// unit: 0.001 is 1 milli, but 0.00099 becomes 990 micro. Outside the known prefixes it stops at
// -12 and 12, so 1e-15 still gets pico and 1e20 tera, and a range of zero gets no prefix.
TEST(AxisScale, ThePrefixSuitsTheRange) {
  const struct {
    double largest;
    int power;
    const char* prefix;
  } cases[] = {
      {0, 0, ""},      {1, 0, ""},        {999, 0, ""},        {1000, 3, "к"},
      {0.08, -3, "м"}, {0.001, -3, "м"},  {0.00099, -6, "мк"}, {5e-5, -6, "мк"},
      {2e-7, -9, "н"}, {3e-12, -12, "п"}, {1e-15, -12, "п"},   {2.5e6, 6, "М"},
      {7e9, 9, "Г"},   {1e20, 12, "Т"},   {46e-6, -6, "мк"},   {20, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prefixPowerFor(c.largest), c.power) << c.largest;
    EXPECT_EQ(prefixOf(prefixPowerFor(c.largest)), c.prefix) << c.largest;
  }
}

// A length of time in the unit a person reads it in: never kiloseconds.
TEST(AxisScale, TimesInSecondsMinutesOrHours) {
  // The unit is chosen from the value before rounding: 59.96 s to three digits reads 60,0 с and
  // does not turn into minutes, and 3599.9 s reads 60,0 мин. Digits are significant ones, so 10000
  // s to five digits is 10000 / 3600 = 2,7778 ч.
  const struct {
    double seconds;
    int digits;
    const char* text;
  } cases[] = {
      {7.6583e-3, 3, "7,66 мс"}, {100e-9, 3, "100 нс"},   {42.14, 3, "42,1 с"},
      {59.94, 3, "59,9 с"},      {59.96, 3, "60,0 с"},    {150, 3, "2,50 мин"},
      {3599.4, 5, "59,990 мин"}, {3599.9, 3, "60,0 мин"}, {10000, 5, "2,7778 ч"},
      {46051.7, 3, "12,8 ч"},    {9193.3, 5, "2,5537 ч"}, {1.1e-3, 5, "1,1000 мс"},
  };
  for (const auto& c : cases) {
    std::string expected = c.text;
    // The table above is typed with ordinary spaces to stay readable. The real text has a no-break
    // space, which keeps a number and its unit on one line.
    expected.replace(expected.find(' '), 1, "\u00A0");
    EXPECT_EQ(timeText(c.seconds, c.digits), expected) << c.seconds;
  }
  EXPECT_EQ(timeText(0.02001, 4, '.'), "20.01\u00A0мс") << "a decimal point for a message";
}

TEST(AxisScale, LabelsInThePrefixedUnitAndHeadroom) {
  const struct {
    const char* reason;
    double least, most;
    const char* prefix;
    // Negative labels are written with the typographic minus sign, not the ASCII hyphen that the
    // number functions above produce, so an expectation typed with a hyphen would fail.
    std::vector<std::string> labels;
  } cases[] = {
      {"milliamperes", -0.09, 0.085, "м", {"−50", "0", "50"}},
      {"a voltage's swing", -100, 100, "", {"−100", "−50", "0", "50", "100"}},
      {"micro-units", 0, 6e-5, "мк", {"0", "20", "40", "60"}},
      {"kilo-units", -1200, 1500, "к", {"−1", "0", "1"}},
  };
  for (const auto& c : cases) {
    const AxisScale axis = valueAxis(c.least, c.most, 4);
    EXPECT_EQ(axis.unit("В"), std::string(c.prefix) + "В") << c.reason;
    // 5% of the range beyond either end: a peak never sits on the frame.
    const double headroom = 0.05 * (c.most - c.least);
    EXPECT_NEAR(axis.low, c.least - headroom, 1e-12 * headroom) << c.reason;
    EXPECT_NEAR(axis.high, c.most + headroom, 1e-12 * headroom) << c.reason;
    std::vector<std::string> labels;
    for (const double tick : axis.ticks()) labels.push_back(axis.label(tick));
    EXPECT_EQ(labels, c.labels) << c.reason;
  }
  // The span is a whole count and a power of ten: {5, -5} is 50 microseconds, and the last tick
  // falls exactly on its end. {50, 0} stays in plain seconds, and {12, -4} is 1.2 ms, whose second
  // tick needs one decimal.
  const AxisScale time = timeAxis({5, -5}, 260, 8, 14, 4);
  EXPECT_EQ(time.unit("с"), "мкс");
  EXPECT_EQ(time.label(time.ticks().back()), "50");
  const AxisScale slow = timeAxis({50, 0}, 580, 8, 14, 9);
  EXPECT_EQ(slow.unit("с"), "с");
  const AxisScale start = timeAxis({12, -4}, 260, 8, 14, 4);
  EXPECT_EQ(start.unit("с"), "мс");
  EXPECT_EQ(start.label(start.ticks()[1]), "0,2") << "labels keep the decimals of their step";
}

// A panel's labels reach its peaks: a finer step where fewer than three ticks would be
// labelled, or a third of the axis would lie beyond the outermost, as long as the labels keep
// apart.
TEST(AxisScale, TheLabelsReachThePeaks) {
  const struct {
    const char* reason;
    // mostIntervals limits how finely the axis may be cut. From 0.0022 to 0.025 with headroom the
    // axis is 25.08 mA long. A step of 10 labels only 10 and 20; a step of 5 makes about 5.02
    // intervals, which fits under 5.5 but not under 4, hence the different labels of the two
    // cases.
    double least, most, mostIntervals;
    std::vector<std::string> labels;
  } cases[] = {
      {"a peak of -161 mV beyond a label of -100",
       -0.161,
       0.066,
       5.2,
       {"−150", "−100", "−50", "0", "50"}},
      {"a spike of 25 mA with labels 10 and 20", 0.0022, 0.025, 5.5, {"5", "10", "15", "20", "25"}},
      {"no room for a finer step", 0.0022, 0.025, 4, {"10", "20"}},
      {"three labels already", -0.09, 0.085, 5, {"−50", "0", "50"}},
      {"a flat offset: its labels as before", 99, 101, 5, {"99", "100", "101"}},
  };
  for (const auto& c : cases) {
    const AxisScale axis = valueAxis(c.least, c.most, 3, c.mostIntervals);
    std::vector<std::string> labels;
    for (const double tick : axis.ticks()) labels.push_back(axis.label(tick));
    EXPECT_EQ(labels, c.labels) << c.reason;
  }
}

// Every quantity with the same free part and forced amplitude: enough to set the time scales.
PerQuantity<TimeFunction> sameForEach(TimeFunction f) {
  PerQuantity<TimeFunction> functions;
  for (const Quantity q : QUANTITIES) functions[q] = f;
  return functions;
}

// P1 and P2 stand in the exponent as they are, so a decaying part needs negative values and a
// positive one grows without end.
PerQuantity<TimeFunction> aperiodic(double A1, double P1, double A2, double P2, double Xm) {
  return sameForEach({AperiodicResponse{A1, P1, A2, P2}, ForcedSinusoid{Xm, 0.5}});
}

// Unlike the rates of the aperiodic form, b is positive for a decay, since the exponent is -b*t.
PerQuantity<TimeFunction> damped(double M, double b, double wfree, double Xm) {
  return sameForEach({DampedOscillation{M, b, wfree, 0.3}, ForcedSinusoid{Xm, 0.5}});
}

// A damped oscillation near critical damping, e^(-b*t)*(start + slope*t) written as
// M*e^(-b*t)*sin(wfree*t + theta): a free period far longer than its decay, an amplitude M
// far above the function.
PerQuantity<TimeFunction> nearlyCritical(double start, double slope, double b, double wfree) {
  // Expanding the sine gives M*sin(theta) = start and M*cos(theta) = slope/wfree, hence the
  // hypotenuse and the angle. While wfree*t is small the product is close to start + slope*t. With
  // start 0, slope 40 and wfree 0.002, M is 20000 and theta 0, and 20000*sin(0.002*t) is nearly
  // 40*t.
  const double M = std::hypot(start, slope / wfree), theta = std::atan2(start, slope / wfree);
  return sameForEach({DampedOscillation{M, b, wfree, theta}, ForcedSinusoid{1, 0.5}});
}

// The free part's magnitude at t in long double: of the function itself, an oscillation's sine
// included.
long double freeMagnitude(const TimeFunction& f, long double t) {
  // A long double t carries the whole expression into that type, so where it is wider than double
  // the check is finer than the values it judges. This matters when large terms nearly cancel. A
  // free part that is not aperiodic must be a damped oscillation, or std::get throws.
  if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
    return std::fabs(a->A1 * std::exp(a->P1 * t) + a->A2 * std::exp(a->P2 * t));
  }
  const auto& d = std::get<DampedOscillation>(f.free);
  return std::fabs(d.M * std::exp(-d.b * t) * std::sin(d.wfree * t + d.theta));
}

// The transient lasts until every free part stays below 1% of its own peak: checked on a fine
// grid, each time function's free part at most 1% of its peak after the end, and the last of
// them above it just before.
TEST(TimeScales, TheTransientEndsWhenEveryFreePartStaysBelowOnePercentOfItsPeak) {
  const struct {
    const char* reason;
    PerQuantity<TimeFunction> functions;
    double settling;  // NaN: found on the grid
  } cases[] = {
      {"near-equal roots whose terms cancel", aperiodic(-0.411, -5.828, 0.545, -7.764, 0.159), NAN},
      {"terms that pass zero and peak later", aperiodic(1, -10, -1.2, -12, 1), NAN},
      {"one exponential: 4.6 time constants", aperiodic(1, -100, 0, -400, 1), std::log(100) / 100},
      {"a damped oscillation: its last crest above 1%", damped(4, 90.9, 287.5, 5), NAN},
      {"near critical damping: an envelope 10^6 times the function",
       nearlyCritical(-2.78, 2800, 909.09, 6.8346e-4), NAN},
      {"near critical damping, starting from zero", nearlyCritical(0, 40, 909.09, 2e-3), NAN},
      {"a free period of a few decays", nearlyCritical(1, -300, 100, 50), NAN},
      {"no free part", aperiodic(0, -100, 0, -400, 1), 0},
      {"a free part that grows", aperiodic(1, 2, 1, -5, 1), INFINITY},
  };
  for (const auto& c : cases) {
    const double settling = timeScalesOf(c.functions).settling;
    // NaN marks the cases without a closed formula and has to be tested with isnan, because it
    // compares unequal even to itself.
    if (!std::isnan(c.settling)) {
      // A relative tolerance means nothing for an expected 0 or infinity, so those two are
      // compared exactly.
      if (std::isfinite(c.settling) && c.settling > 0) {
        EXPECT_NEAR(settling, c.settling, 1e-6 * c.settling) << c.reason;
      } else {
        EXPECT_EQ(settling, c.settling) << c.reason;
      }
      continue;
    }
    // Both grids below are scaled by the settling time, so the test of this case must stop unless
    // it is positive and finite.
    ASSERT_TRUE(settling > 0 && std::isfinite(settling)) << c.reason << ": " << settling;
    bool lastOneRises = false;
    for (const Quantity q : QUANTITIES) {
      const TimeFunction& f = c.functions[q];
      long double peak = 0;
      // The peak is sought from zero to three times the settling time, on a grid ten times finer
      // than needed just to place it, because some free parts start at or near zero and rise
      // later.
      for (int k = 0; k <= 200'000; ++k) {
        peak = std::max(peak, freeMagnitude(f, 3.0L * settling * k / 200'000));
      }
      for (int k = 0; k <= 20'000; ++k) {
        // Starts a millionth after the end, so that rounding in the settling time does not count
        // as a failure, and reaches to three times it. The allowance of 0.1% below covers a true
        // peak that falls between two grid points.
        const long double t = settling * (1 + 1e-6L + 2.0L * k / 20'000);
        ASSERT_LE(freeMagnitude(f, t), 0.01L * peak * (1 + 1e-3L)) << c.reason << " at " << t;
      }
      // The bound above would also pass for an end chosen far too late. So at least one quantity
      // must still exceed 1% of its peak at 0.999 of the settling time; one is enough, as the
      // slowest sets the end for all.
      lastOneRises = lastOneRises || freeMagnitude(f, settling * (1 - 1e-3L)) > 0.01L * peak;
    }
    EXPECT_TRUE(lastOneRises) << c.reason << ": the end at " << settling << " s is late";
  }
}

// The step is the distance to the following row; the last row has none and keeps 0.
struct Row {
  double t, step;
};

std::vector<Row> rowsOf(const TableGrid& grid) {
  std::vector<Row> rows;
  grid.forEachTime([&](double t) {
    // A row's step is known only when the next time arrives, so it is filled in one call late.
    if (!rows.empty()) rows.back().step = t - rows.back().t;
    rows.push_back({t, 0});
  });
  return rows;
}

// The table's grid and the graph's windows over the course's range of time scales: every part
// gets its share of samples within a bounded table, and the start's window holds the quickest
// part's course.
TEST(TimeWindows, EveryPartGetsItsSamplesAndTheStartItsWindow) {
  const struct {
    const char* reason;
    PerQuantity<TimeFunction> functions;
    std::size_t windows;
    bool startEnvelopes, wholeEnvelopes;
  } cases[] = {
      {"moderate real roots", aperiodic(1, -115, 1, -435, 1), 1, false, false},
      {"moderate complex roots", damped(4, 90.9, 287.5, 5), 1, false, false},
      {"a ringing at 5 MHz", damped(1.58, 99999, 3.16e7, 1e-4), 2, false, true},
      {"slow and fast roots", aperiodic(0.5, -1, 0.5, -5000, 1), 2, false, true},
      {"a thousand source periods", aperiodic(0.03, -0.1, 0.003, -500, 0.03), 2, false, true},
      {"a transient of 40 us", aperiodic(1, -1.15e5, 1, -4.35e5, 1), 1, false, false},
      {"a ringing too long for the table", damped(1.58, 550, 3.16e7, 1e-4), 2, false, true},
      {"a free part that grows", aperiodic(1, 2, 1, -5, 1), 2, false, true},
      {"a ringing of 45 periods", damped(1, 550, 31616, 0.1), 2, false, true},
      {"a ringing of 45 periods of 2 ms", damped(1, 55, 3162, 0.1), 2, false, true},
      // Its first five free periods hold 50 of the source's, whose crests as lines would bury
      // the free wave: the source is a band there, whose edges carry that wave.
      {"a slow ringing beside the source", damped(1, 0.55, 31.6, 0.3), 2, true, true},
  };
  for (const auto& c : cases) {
    // Follows the order of the real work: functions give time scales, these give the span and the
    // grid, and the grid's actual end then bounds the windows.
    const TimeScales scales = timeScalesOf(c.functions);
    const TableGrid grid = chooseTableGrid(scales, spanOf(scales));
    const double end = grid.end().seconds();
    const std::vector<Row> rows = rowsOf(grid);
    // The grid's announced number of rows must agree with the times it really visits.
    ASSERT_EQ(rows.size(), grid.rows()) << c.reason;
    EXPECT_LE(grid.segments.size(), 2u) << c.reason << ": the step changes once at most";
    EXPECT_LE(rows.size(), MOST_ROWS) << c.reason;
    EXPECT_GE(rows.size(), 1001u) << c.reason;
    EXPECT_LE(end, LONGEST_SPAN) << c.reason;
    EXPECT_EQ(rows.back().t, end) << c.reason;
    // Only a limit on the span or on the rows may cut the transient short. The ringing with b =
    // 550 settles after ln(100)/550, about 8.4 ms; at 20 samples to a period of 0.2 microseconds
    // this would take some 840,000 rows.
    if (end < LONGEST_SPAN && rows.size() < MOST_ROWS) {
      EXPECT_GE(end, scales.settling) << c.reason << ": the whole course";
    }
    for (const TableSegment& segment : grid.segments) {
      // A step of 1, 2 or 5 times a power of ten keeps the times in the table short to write.
      EXPECT_TRUE(segment.step.count == 1 || segment.step.count == 2 || segment.step.count == 5)
          << c.reason;
    }
    // The last row is left out, as its step of 0 would fail the first check.
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
      const double t = rows[k].t, step = rows[k].step;
      ASSERT_GT(step, 0) << c.reason << " at " << t;
      // Steps are differences of rounded times, so they may exceed the exact limit by a few units
      // in the last place.
      const double slack = 1 + 1e-12;
      ASSERT_LE(step, SOURCE_PERIOD / 20 * slack) << c.reason << " at " << t;
      ASSERT_LE(step, end / 1000 * slack) << c.reason << " at " << t;
      // Fast parts demand fine steps only while they matter, which lets the step grow once. An
      // oscillation needs 20 samples to a period until it has died away. A root of -5000 has a
      // time constant of 0.2 ms and needs steps of at most 0.05 ms during its first 1 ms, while a
      // growing part needs them to the end.
      for (const Oscillation& o : scales.oscillations) {
        if (t < o.lasts) {
          ASSERT_LE(step, o.period / 20 * slack) << c.reason << " at " << t;
        }
      }
      for (const ExponentialCourse& e : scales.exponentials) {
        if (t < 5 * e.timeConstant || e.grows) {
          ASSERT_LE(step, e.timeConstant / 4 * slack) << c.reason << " at " << t;
        }
      }
    }

    const std::vector<TimeWindow> windows = chooseWindows(scales, grid.end());
    ASSERT_EQ(windows.size(), c.windows) << c.reason;
    EXPECT_EQ(windows.back().span.seconds(), end) << c.reason;
    EXPECT_EQ(windows.back().envelopes(), c.wholeEnvelopes) << c.reason;
    if (windows.back().freeAsEnvelope) {
      // The free oscillation, a band over the whole course, has its first periods as lines.
      ASSERT_EQ(windows.size(), 2u) << c.reason;
      const double period = scales.oscillations.back().period;
      const double start = windows.front().span.seconds();
      EXPECT_FALSE(windows.front().freeAsEnvelope) << c.reason;
      // The start must show five whole periods, and rounding its length up to a convenient value
      // may add at most a quarter. For the ringing at 5 MHz this means between about 1.0 and 1.24
      // microseconds.
      EXPECT_GE(start, 5 * period) << c.reason;
      EXPECT_LE(start, 5 * 1.25 * period) << c.reason;
    } else if (windows.size() == 2) {
      const double start = windows.front().span.seconds();
      // Here the first window is for a quick part or for the source's own wave, so 0.04 s, just
      // under two source periods, is enough for it. A second window is worth having only when the
      // whole course is at least 20 times longer.
      EXPECT_GE(start, std::min(scales.quickestCourse, 0.04)) << c.reason << ": the start's course";
      EXPECT_LE(start, 0.04) << c.reason;
      EXPECT_LE(20 * start, end) << c.reason;
    }
    // With a single window front() and back() are the same one, so the expectation for the start
    // has no meaning there.
    if (windows.size() == 2) {
      EXPECT_EQ(windows.front().envelopes(), c.startEnvelopes) << c.reason;
    }
  }
}

// All the quantities at once are each quantity on its own, to the bit: shared rates, rates of
// their own, zero rates of either sign, and both kinds of free part in one set.
TEST(TransientValues, AreEachQuantitysOwnValue) {
  // One set that mixes both kinds of free part, so values computed for a shared rate cannot leak
  // into a quantity that has its own.
  PerQuantity<TimeFunction> mixed = damped(4, 90.9, 287.5, 5);
  mixed[Quantity::E] = {AperiodicResponse{}, ForcedSinusoid{100, 0.5}};
  mixed[Quantity::I1] = {AperiodicResponse{0.3, -115, -0.2, -435}, ForcedSinusoid{1, -0.2}};
  // Rates of -0.0 and 0 compare equal but differ in their bits. Both make the exponential 1, so
  // this free part is constant.
  mixed[Quantity::I2] = {AperiodicResponse{0.1, -0.0, 2, 0}, ForcedSinusoid{0, 0}};
  mixed[Quantity::Uc] = {DampedOscillation{-3, -0.0, 10, 1}, ForcedSinusoid{2, 3}};
  const struct {
    const char* reason;
    PerQuantity<TimeFunction> functions;
  } cases[] = {
      {"real roots shared by all", aperiodic(1, -115, 1, -435, 1)},
      {"complex roots shared by all", damped(4, 90.9, 287.5, 5)},
      {"a free part that grows", aperiodic(1, 2, 1, -5, 1)},
      {"rates of each quantity's own and zero rates", mixed},
  };
  for (const auto& c : cases) {
    const TransientValues together(c.functions);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> time(0, 0.1);
    for (int k = 0; k < 20'000; ++k) {
      // The first two times are the zeros of both signs, and the rest are random within 0.1 s.
      const double t = k < 2 ? (k == 0 ? 0.0 : -0.0) : time(random);
      PerQuantity<double> values;
      together.at(t, values);
      PerQuantity<double> totals, forced;
      // The second overload also gives the forced part alone. Its totals must match the first
      // overload bit for bit, so a caller can switch between them without changing any output.
      together.at(t, totals, forced);
      for (const Quantity q : QUANTITIES) {
        const TimeFunction& alone = c.functions[q];
        ASSERT_EQ(std::bit_cast<std::uint64_t>(values[q]),
                  std::bit_cast<std::uint64_t>(alone.at(t)))
            << c.reason << ", " << nameOf(q) << " at " << t;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(totals[q]), std::bit_cast<std::uint64_t>(values[q]));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(forced[q]),
                  std::bit_cast<std::uint64_t>(alone.forcedAt(t)));
      }
    }
  }
}

TEST(CsvTable, OneNumberOfDecimalsToAColumnAndNoExponent) {
  // uc is a residue of -1.25e-11 V at t = 0 in a column of +-30 V; i3 is all zero.
  PerQuantity<TimeFunction> functions = aperiodic(0, -100, 0, -400, 0);
  functions[Quantity::E] = {AperiodicResponse{}, ForcedSinusoid{100, 0.5}};
  functions[Quantity::Uc] = {AperiodicResponse{-1.25e-11, -100, 0, -400}, ForcedSinusoid{30, 0}};
  functions[Quantity::I1] = {AperiodicResponse{0.002, -100, 0, -400}, ForcedSinusoid{0.0123, 0}};
  const TimeScales scales = timeScalesOf(functions);
  const TableGrid grid = chooseTableGrid(scales, spanOf(scales));
  const std::string russian = *testing::wholeTable(functions, grid, CsvLocale::Russian);
  const std::string english = *testing::wholeTable(functions, grid, CsvLocale::English);
  const auto line = [](const std::string& table, std::size_t n) {
    // Walks over n line ends and takes the text up to the next one; the table must have at least n
    // + 1 lines.
    std::size_t at = 0;
    for (std::size_t k = 0; k < n; ++k) at = table.find("\r\n", at) + 2;
    return table.substr(at, table.find("\r\n", at) - at);
  };
  // Both tables begin with the UTF-8 byte order mark. Every English heading is quoted because it
  // contains a comma, which separates the columns there; the Russian table separates with
  // semicolons and needs no quotes.
  EXPECT_EQ(line(russian, 0), "\xEF\xBB\xBFt, с;e, В;i1, А;i2, А;i3, А;uc, В;ul, В");
  EXPECT_EQ(line(english, 0),
            "\xEF\xBB\xBF\"t, с\",\"e, В\",\"i1, А\",\"i2, А\",\"i3, А\",\"uc, В\",\"ul, В\"");
  // e below 100 V has ten decimals, i1 to 14 mA thirteen, uc to 30 V ten, the residue 0.
  EXPECT_EQ(line(russian, 1), "0,00000;47,9425538604;0,0020000000000;0;0;0,0000000000;0");
  EXPECT_EQ(line(english, 1), "0.00000,47.9425538604,0.0020000000000,0,0,0.0000000000,0");
  EXPECT_EQ(russian.find('E'), std::string::npos) << "no exponent anywhere";
}

TEST(GraphPanels, ACurveTooSmallBesideItsKindGetsAPanelOfItsOwn) {
  const auto window = [](PerQuantity<double> sizes) {
    WindowSamples w;
    for (const Quantity q : QUANTITIES) {
      // Each curve is reduced to a single sample reaching from -size to +size, with a flat forced
      // part, so its size alone decides where it goes.
      w.curves[q].total = {{-sizes[q]}, {sizes[q]}};
      w.curves[q].forced = {{0}, {0}};
    }
    return w;
  };
  const auto sizes = [](double e, double i1, double i2, double i3, double uc, double ul) {
    PerQuantity<double> s;
    s[Quantity::E] = e, s[Quantity::I1] = i1, s[Quantity::I2] = i2, s[Quantity::I3] = i3;
    s[Quantity::Uc] = uc, s[Quantity::Ul] = ul;
    return s;
  };
  using enum Quantity;
  // Currents and voltages are judged apart, each against the largest of its own kind. A ul of 27
  // beside an e of 100 stays in the shared panel, while one of 3 moves out. The separated curves
  // come right after the panel of their kind, so a small i2 still stands before the voltages.
  const struct {
    const char* reason;
    std::vector<WindowSamples> windows;
    std::vector<std::vector<Quantity>> panels;
  } cases[] = {
      {"comparable sizes: two panels",
       {window(sizes(100, 9.8, 2.7, 9.2, 40, 27))},
       {{I1, I2, I3}, {E, Uc, Ul}}},
      {"a small uc and ul, in a panel of their own",
       {window(sizes(100, 0.1, 0.03, 0.1, 0.6, 3))},
       {{I1, I2, I3}, {E}, {Uc, Ul}}},
      {"a small i2 and uc: i1 and i3 together",
       {window(sizes(100, 1.6, 0.005, 1.6, 100, 50))},
       {{I1, I3}, {I2}, {E, Uc, Ul}}},
      {"small in the start's window only",
       {window(sizes(76, 0.07, 0.025, 0.07, 0.001, 25)),
        window(sizes(100, 0.1, 0.03, 0.1, 0.06, 26))},
       {{I1, I2, I3}, {E, Ul}, {Uc}}},
  };
  for (const auto& c : cases) EXPECT_EQ(panelQuantities(c.windows), c.panels) << c.reason;
}

}  // namespace
}  // namespace toe
