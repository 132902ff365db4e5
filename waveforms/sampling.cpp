#include "waveforms/sampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "waveforms/double_functions.h"
#include "waveforms/nice_scale.h"

namespace toe {
namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();
constexpr double SOURCE_PERIOD = 2 * std::numbers::pi / SOURCE_OMEGA;

// e^(rate*t) falls to the settled fraction at this t.
double settledAfter(double rate) { return LOG_SETTLED_FRACTION / rate; }

double settlingTime(const DampedOscillation& d) {
  if (d.M == 0) return 0;
  return d.b > 0 ? settledAfter(-d.b) : INFINITE;
}

// |A1|*e^(P1*t) + |A2|*e^(P2*t) falls steadily; it is settled no later than its slower term
// alone would be, and the moment is found by halving the interval.
double settlingTime(const AperiodicResponse& a) {
  const std::pair<double, double> terms[] = {{a.A1, a.P1}, {a.A2, a.P2}};
  double slowest = -INFINITE;
  for (const auto& [coefficient, root] : terms) {
    if (coefficient == 0) continue;
    if (root >= 0) return INFINITE;
    slowest = std::max(slowest, root);
  }
  if (slowest == -INFINITE) return 0;
  const auto envelope = [&](double t) {
    double sum = 0;
    for (const auto& [coefficient, root] : terms) {
      if (coefficient != 0) sum += std::fabs(coefficient) * exponential(root * t);
    }
    return sum;
  };
  const double target = SETTLED_FRACTION * envelope(0);
  double settled = settledAfter(slowest), unsettled = 0;
  for (int halving = 0; halving < 64; ++halving) {
    const double middle = (settled + unsettled) / 2;
    (envelope(middle) <= target ? settled : unsettled) = middle;
  }
  return settled;
}

double settlingTime(const TimeFunction& f) {
  return std::visit([](const auto& free) { return settlingTime(free); }, f.free);
}

double fastestOscillation(const PerQuantity<TimeFunction>& functions) {
  double fastest = SOURCE_OMEGA;
  for (const TimeFunction& f : functions.values) {
    if (const auto* d = std::get_if<DampedOscillation>(&f.free)) {
      fastest = std::max(fastest, std::fabs(d->wfree));
    }
  }
  return fastest;
}

// The steps that give each period of `omega` its share of samples over `span`.
double intervalsNeeded(double span, double omega) {
  return wholeAtOrAbove(SAMPLES_PER_PERIOD * span * omega / (2 * std::numbers::pi));
}

}  // namespace

SampleGrid chooseSampleGrid(const PerQuantity<TimeFunction>& functions) {
  double settling = 0;
  for (const TimeFunction& f : functions.values) settling = std::max(settling, settlingTime(f));
  const double shortest = FEWEST_PERIODS * SOURCE_PERIOD, longest = MOST_PERIODS * SOURCE_PERIOD;
  double span = std::clamp(settling, shortest, longest);
  const double tick = niceStep(span, TIME_AXIS_INTERVALS);
  span = std::min(wholeAtOrAbove(span / tick) * tick, longest);

  const double omega = fastestOscillation(functions);
  const double mostIntervals = static_cast<double>(MOST_SAMPLES - 1);
  if (intervalsNeeded(span, omega) > mostIntervals) {
    span = std::max(shortest, mostIntervals * 2 * std::numbers::pi / (SAMPLES_PER_PERIOD * omega));
  }
  const double rounding = static_cast<double>(INTERVALS_ROUNDED_TO);
  const double intervals = std::clamp(
      wholeAtOrAbove(intervalsNeeded(span, omega) / rounding) * rounding, rounding, mostIntervals);
  return {span, static_cast<std::size_t>(intervals) + 1};
}

TransientSamples sampleTransient(const PerQuantity<TimeFunction>& functions,
                                 const SampleGrid& grid) {
  TransientSamples samples;
  samples.time.reserve(grid.count);
  for (std::size_t k = 0; k < grid.count; ++k) samples.time.push_back(grid.timeAt(k));
  for (const Quantity q : QUANTITIES) {
    CurveSamples& curve = samples.curves[q];
    curve.total.reserve(grid.count);
    curve.forced.reserve(grid.count);
    for (const double t : samples.time) {
      const double forced = functions[q].forcedAt(t);
      curve.forced.push_back(forced);
      curve.total.push_back(functions[q].freeAt(t) + forced);
    }
  }
  return samples;
}

}  // namespace toe
