// Exact decimal times: a typed time by the list of its header, whole multiples and comparisons
// beyond the doubles' digits, the spans a time axis ends on, and the round steps that divide
// them.
#include "waveforms/decimal_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "waveforms/nice_scale.h"
#include "waveforms/table_grid.h"

namespace toe {
namespace {

// The header's list of accepted and refused texts, word for word.
TEST(TypedTime, ReadsTheHeadersExamples) {
  const struct {
    const char* text;
    std::optional<DecimalTime> time;
  } cases[] = {
      {"1e-4", DecimalTime{1, -4}},
      {"0.0001", DecimalTime{1, -4}},
      {"0,05", DecimalTime{5, -2}},
      {"5E-5", DecimalTime{5, -5}},
      {"2.5e-3", DecimalTime{25, -4}},
      {".5", DecimalTime{5, -1}},
      {"50", DecimalTime{5, 1}},
      {"1e+2", DecimalTime{1, 2}},
      {"0.000100", DecimalTime{1, -4}},
      {"0", std::nullopt},
      {"-1e-4", std::nullopt},
      {"+1e-4", std::nullopt},
      {"1e-4s", std::nullopt},
      {"1e", std::nullopt},
      {"e-4", std::nullopt},
      {".", std::nullopt},
      {"1,2.3", std::nullopt},
      {"1e-16", std::nullopt},
      {"2e6", std::nullopt},
      {"1.234567891", std::nullopt},
      // Beyond the list: the ends of the range, the most digits, and a long row of zeros.
      {"1e-15", DecimalTime{1, -15}},
      {"1e6", DecimalTime{1, 6}},
      {"123456789e-9", DecimalTime{123456789, -9}},
      {"0.00000000000000000000000000001e25", DecimalTime{1, -4}},
      {"1e-99999999999", std::nullopt},
      {"", std::nullopt},
      {" 1e-4", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<DecimalTime> time = parseTypedTime(c.text);
    ASSERT_EQ(time.has_value(), c.time.has_value()) << "\"" << c.text << "\"";
    if (time) {
      EXPECT_EQ(time->count, c.time->count) << c.text;
      EXPECT_EQ(time->exponent, c.time->exponent) << c.text;
    }
  }
}

TEST(DecimalTime, WholeTimesAndOrderAreExact) {
  const struct {
    const char* reason;
    DecimalTime whole, part;
    std::optional<std::int64_t> times;  // within a hundred thousand
    bool less;                          // whole < part
  } cases[] = {
      {"50 ms in steps of 0.1 ms", {5, -2}, {1, -4}, 500, false},
      {"0.3 s in steps of 0.1 s, which doubles lose", {3, -1}, {1, -1}, 3, false},
      {"a remainder left over", {1, -2}, {3, -3}, 3, false},
      {"more than the most", {1, 0}, {1, -9}, std::nullopt, false},
      {"a part beyond the whole", {5, -2}, {1, -1}, 0, true},
      {"powers far apart", {1, -15}, {1, 6}, 0, true},
      {"the same time written two ways", {120, -4}, {12, -3}, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wholeTimes(c.whole, c.part, 100'000), c.times) << c.reason;
    EXPECT_EQ(isLess(c.whole, c.part), c.less) << c.reason;
  }
  EXPECT_FALSE(isLess({12, -3}, {120, -4})) << "equal";
}

std::string text(DecimalTime t) {
  std::ostringstream out;
  out << t.count << "e" << t.exponent;
  return out.str();
}

// Every span of an axis is three to six round steps, and no longer than a third more than
// the time it has to show; the greatest one below a time is the least above the one below.
TEST(AxisSpans, AreThreeToSixRoundStepsAndCloseToTheirTime) {
  for (double t = 1e-9; t < 100; t *= 1.0137) {
    const DecimalTime span = axisSpanAtOrAbove(t);
    EXPECT_GE(span.seconds(), t) << t;
    EXPECT_LE(span.seconds(), 4.0 / 3 * t * (1 + 1e-12)) << t << ": " << text(span);
    const std::vector<RoundStep> steps = roundDivisors(span, 3, 6);
    EXPECT_FALSE(steps.empty()) << text(span) << " has no three to six round steps";
    const DecimalTime below = axisSpanAtOrBelow({span.count * 10 - 1, span.exponent - 1});
    EXPECT_TRUE(isLess(below, span)) << text(span);
    EXPECT_FALSE(isLess(axisSpanAtOrAbove(below.seconds() * (1 + 1e-9)), span)) << text(below);
  }
  EXPECT_EQ(text(axisSpanAtOrAbove(0.3)), "30e-2") << "0.3 is a span of its own";
  EXPECT_EQ(text(axisSpanAtOrAbove(0.018)), "20e-3");
  EXPECT_EQ(text(axisSpanAtOrBelow({99983, -3})), "80e0");
}

// A table of its own step: every multiple up to the span, and none more than the rows a table
// holds.
TEST(FixedStepGrid, EveryMultipleUpToTheSpan) {
  const std::optional<TableGrid> grid = fixedStepGrid({1, -4}, {5, -2});
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->rows(), 501u);
  EXPECT_EQ(grid->timeDecimals(), 4);
  std::vector<double> times;
  grid->forEachTime([&](double t) { times.push_back(t); });
  EXPECT_EQ(times.back(), 0.05);
  EXPECT_EQ(times[3], 0.0003) << "each time from its own count, one rounding";
  EXPECT_EQ(fixedStepGrid({3, -3}, {1, -2})->rows(), 4u) << "0, 3, 6 and 9 ms";
  EXPECT_EQ(fixedStepGrid({1, -5}, {1, 0})->rows(), 100'001u);
  EXPECT_FALSE(fixedStepGrid({1, -6}, {1, 0})) << "a million rows";
}

}  // namespace
}  // namespace toe
