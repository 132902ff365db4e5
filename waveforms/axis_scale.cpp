#include "waveforms/axis_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "numbers/decimal_rounding.h"
#include "numbers/double_functions.h"
#include "waveforms/detail/decimal_text.h"
#include "waveforms/text_pieces.h"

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

// x in `digits` significant digits, zeros kept, without a power of ten.
std::string significantDigits(double x, int digits, char decimalSign) {
  const ExactlyRounded r = exactlyRoundedDigits(x, digits);
  const int decimals = r.isZero() ? 0 : std::max(0, digits - 1 - r.exponent);
  return withTrueMinus(fixedText(x, decimals, decimalSign));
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

std::string prefixedText(double x, int digits, std::string_view unit, char decimalSign) {
  const int power = prefixPowerFor(std::fabs(x));
  return joined(
      {significantDigits(inUnit(x, power), digits, decimalSign), "\u00A0", prefixOf(power), unit});
}

std::string timeText(double seconds, int digits, char decimalSign) {
  constexpr double MINUTE = 60, HOUR = 3600;
  const double magnitude = std::fabs(seconds);
  if (magnitude < MINUTE) return prefixedText(seconds, digits, "с", decimalSign);
  if (magnitude < HOUR) {
    return joined({significantDigits(seconds / MINUTE, digits, decimalSign), "\u00A0мин"});
  }
  return joined({significantDigits(seconds / HOUR, digits, decimalSign), "\u00A0ч"});
}

std::vector<double> AxisScale::ticks() const {
  const DecimalSeconds seconds(step.exponent);
  std::vector<double> result;
  for (std::int64_t k = firstTick; k <= lastTick; ++k) result.push_back(seconds(k * step.multiple));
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

namespace {

// The next round step below `step`: 5 to 2, 2 to 1, 1 to 0.5.
RoundStep finerStep(RoundStep step) {
  if (step.multiple == 5) return {2, step.exponent};
  if (step.multiple == 2) return {1, step.exponent};
  return {5, step.exponent - 1};
}

// The ticks of `step` within [axis.low, axis.high], and the prefix that numbers them.
void placeTicks(AxisScale& axis, RoundStep step) {
  axis.step = step;
  // The quotients only guess the end ticks; the ticks themselves decide.
  const DecimalSeconds seconds(step.exponent);
  const auto tick = [&](std::int64_t k) { return seconds(k * step.multiple); };
  const double size = step.value();
  std::int64_t first = nearestInteger(axis.low / size), last = nearestInteger(axis.high / size);
  while (tick(first) < axis.low) ++first;
  while (tick(first - 1) >= axis.low) --first;
  while (tick(last) > axis.high) --last;
  while (tick(last + 1) <= axis.high) ++last;
  axis.firstTick = first;
  axis.lastTick = last;
  axis.prefixPower =
      prefixPowerFor(std::max(std::fabs(tick(first)), std::fabs(tick(std::max(first, last)))));
}

// Whether the ticks name the values drawn: at least three of them, and neither end of the
// values more than a third of the axis beyond the outermost tick, so that a peak is read off
// the labels rather than guessed far beyond the last one.
bool ticksReachTheValues(const AxisScale& axis, double least, double most) {
  if (axis.lastTick - axis.firstTick < 2) return false;
  const std::vector<double> ticks = axis.ticks();
  const double reach = (axis.high - axis.low) / 3;
  return ticks.front() - least <= reach && most - ticks.back() <= reach;
}

}  // namespace

AxisScale valueAxis(double least, double most, int intervals, double mostIntervals) {
  if (!(most - least > NARROWEST_RANGE * std::max(std::fabs(least), std::fabs(most)))) {
    const double middle = least / 2 + most / 2;
    const double spread = middle == 0 ? 1 : std::fabs(middle) / 10;
    least = middle - spread;
    most = middle + spread;
  }
  const double headroom = HEADROOM * (most - least);
  AxisScale axis;
  axis.low = least - headroom;
  axis.high = most + headroom;
  const double range = axis.high - axis.low;
  RoundStep step = roundStepNear(range, intervals);
  placeTicks(axis, step);
  // Finer steps, while their labels keep apart, until the ticks reach the values.
  while (!ticksReachTheValues(axis, least, most)) {
    step = finerStep(step);
    if (!(range / step.value() <= mostIntervals)) break;
    placeTicks(axis, step);
  }
  return axis;
}

AxisScale timeAxis(DecimalTime span, double length, double characterWidth, double gap,
                   int intervals) {
  // From two intervals, of a span of three to six steps halved, to as many as labels could
  // ever have room for.
  constexpr int FEWEST = 2, MOST = 60;
  AxisScale axis;
  axis.high = span.seconds();
  axis.prefixPower = prefixPowerFor(axis.high);
  const auto labelsFit = [&](const AxisScale& candidate) {
    double widest = 0;
    for (const double tick : candidate.ticks()) {
      widest = std::max(widest, characterCount(candidate.label(tick)) * characterWidth);
    }
    return widest + gap <= length / static_cast<double>(candidate.lastTick);
  };
  const auto distance = [&](std::int64_t count) {
    return count > intervals ? count - intervals : intervals - count;
  };
  std::optional<AxisScale> best;
  const std::vector<RoundStep> divisors = roundDivisors(span, FEWEST, MOST);  // coarsest first
  for (const RoundStep step : divisors) {
    AxisScale candidate = axis;
    candidate.step = step;
    candidate.lastTick = *wholeTimes(span, step.time(), MOST);
    if (labelsFit(candidate) &&
        (!best || distance(candidate.lastTick) < distance(best->lastTick))) {
      best = candidate;
    }
  }
  if (best) return *best;
  if (!divisors.empty()) {
    axis.step = divisors.front();
    axis.lastTick = *wholeTimes(span, axis.step.time(), MOST);
    return axis;
  }
  // A span of no round steps, which no window has: one interval, its end labelled all the same.
  axis.step = {static_cast<int>(std::min<std::int64_t>(span.count, 1'000'000'000)), span.exponent};
  axis.lastTick = span.count > 0 ? 1 : 0;
  return axis;
}

}  // namespace toe
