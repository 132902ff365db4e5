/*
 * Chooses the range, round step and SI prefix of a graph axis and turns its ticks into label text.
 * The two axis functions fill an AxisScale, whose ticks, labels and unit are then derived on
 * demand from the step and the prefix power. The time axis uses those same methods while it is
 * being built, to measure its labels and thin the ticks until they fit.
 */
#include "waveforms/axis_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numbers/double_functions.h"
#include "waveforms/decimal_text.h"

namespace toe {
namespace {

// These limits also fix the size and order of the table in prefixOf: -12 is its index 0 and 12 its
// index 8.
constexpr int LEAST_PREFIX_POWER = -12, MOST_PREFIX_POWER = 12;
constexpr double HEADROOM = 0.05;
// An axis spans at least this part of its values' magnitude, so that its ticks stay apart in
// the doubles that number them.
constexpr double NARROWEST_RANGE = 1e-9;

// x divided by 10^power, the power a multiple of three.
double inUnit(double x, int power) {
  return power >= 0 ? x / powerOfTen(power) : x * powerOfTen(-power);
}

// Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are skipped, so a multi-byte
// minus sign counts once.
double characterCount(std::string_view text) {
  return static_cast<double>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

int prefixPowerFor(double largest) {
  // Written as a negation so that NaN also ends here, with no prefix.
  if (!(largest > 0)) return 0;
  const int exponent = decimalExponent(largest);
  // The floor of exponent / 3, towards minus infinity.
  const int power = (exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3)) * 3;
  // Beyond the outermost prefixes the power stays at the limit, and the numbers leave the range
  // from 1 to 1000.
  return std::clamp(power, LEAST_PREFIX_POWER, MOST_PREFIX_POWER);
}

std::string_view prefixOf(int power) {
  constexpr std::array<std::string_view, 9> PREFIXES = {"п", "н", "мк", "м", "",
                                                        "к", "М", "Г",  "Т"};
  return PREFIXES[static_cast<std::size_t>((power - LEAST_PREFIX_POWER) / 3)];
}

std::vector<double> AxisScale::ticks() const {
  const double size = step.value();
  std::vector<double> result;
  // Each tick from its own whole multiple, so that no error piles up along the axis.
  const double first = wholeAtOrAbove(low / size), last = wholeAtOrBelow(high / size);
  for (double k = first; k <= last; ++k) result.push_back(k * size);
  return result;
}

std::string AxisScale::label(double tick) const {
  // A step exponent of -4 under prefix power -3 gives one decimal; an exponent at or above the
  // prefix power gives none.
  const int decimals = std::max(0, prefixPower - step.exponent);
  return withTrueMinus(fixedText(inUnit(tick, prefixPower), decimals));
}

std::string AxisScale::unit(std::string_view base) const {
  return std::string(prefixOf(prefixPower)) + std::string(base);
}

AxisScale valueAxis(double least, double most, int intervals) {
  // Equal or nearly equal ends are spread around their middle: a constant 5 gets 4.5 to 5.5, and a
  // constant 0 gets -1 to 1.
  if (!(most - least > NARROWEST_RANGE * std::max(std::fabs(least), std::fabs(most)))) {
    // Halving before adding keeps the sum of two huge ends from overflowing.
    const double middle = least / 2 + most / 2;
    const double spread = middle == 0 ? 1 : std::fabs(middle) / 10;
    least = middle - spread;
    most = middle + spread;
  }
  const double headroom = HEADROOM * (most - least);
  AxisScale axis;
  axis.low = least - headroom;
  axis.high = most + headroom;
  axis.step = roundStepNear(axis.high - axis.low, intervals);
  const double size = axis.step.value();
  // The prefix follows the largest tick, the largest number printed, and not the axis's end.
  const double largestTick = std::max(std::fabs(wholeAtOrAbove(axis.low / size) * size),
                                      std::fabs(wholeAtOrBelow(axis.high / size) * size));
  axis.prefixPower = prefixPowerFor(largestTick);
  return axis;
}

AxisScale timeAxis(double span, double length, double characterWidth, double gap, int intervals) {
  AxisScale axis;
  axis.high = span;
  axis.prefixPower = prefixPowerFor(span);
  // Each pass measures the labels anew, since another step can change their decimals. With one
  // part left the axis is returned even if its labels are too wide, which ends the loop.
  for (int parts = intervals;; --parts) {
    axis.step = roundStepNear(span, std::max(parts, 1));
    double widest = 0;
    for (const double tick : axis.ticks()) {
      widest = std::max(widest, characterCount(axis.label(tick)) * characterWidth);
    }
    // On an axis 600 long with a span of 0.01, a step of 0.002 puts ticks 120 apart.
    const double spacing = length * axis.step.value() / span;
    if (widest + gap <= spacing || parts <= 1) return axis;
  }
}

}  // namespace toe
