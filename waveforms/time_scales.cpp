#include "waveforms/time_scales.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numbers/double_functions.h"

namespace toe {
namespace {

// e^(rate*t) falls to the settled fraction at this t.
double settledAfter(double rate) { return LOG_SETTLED_FRACTION / rate; }

// The free part's terms as coefficients and rates: e^(P*t), or e^(-b*t) for the envelope of a
// damped oscillation.
std::vector<std::pair<double, double>> envelopeTerms(const TimeFunction& f) {
  if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
    return {{a->A1, a->P1}, {a->A2, a->P2}};
  }
  const auto& d = std::get<DampedOscillation>(f.free);
  return {{d.M, -d.b}};
}

// When the free part's envelope, the sum of its terms' magnitudes, stays below the settled
// fraction of its size at t = 0, and with `belowForced` of the forced part's amplitude too:
// an oscillation that starts far above the forced part is still plain beside it at 1% of its
// start. The envelope falls steadily, so the moment is found by halving an interval that
// holds it.
double settlingTime(const TimeFunction& f, bool belowForced) {
  const std::vector<std::pair<double, double>> terms = envelopeTerms(f);
  double slowest = -NEVER;
  for (const auto& [coefficient, rate] : terms) {
    if (coefficient == 0) continue;
    if (rate >= 0) return NEVER;
    slowest = std::max(slowest, rate);
  }
  if (slowest == -NEVER) return 0;
  const auto envelope = [&](double t) {
    double sum = 0;
    for (const auto& [coefficient, rate] : terms) {
      if (coefficient != 0) sum += std::fabs(coefficient) * exponential(rate * t);
    }
    return sum;
  };
  const double forced = std::fabs(f.forced.Xm);
  const double target =
      SETTLED_FRACTION * (belowForced && forced > 0 ? std::min(envelope(0), forced) : envelope(0));
  double settled = settledAfter(slowest), unsettled = 0;
  while (envelope(settled) > target && settled < NEVER) {
    unsettled = settled;
    settled *= 2;
  }
  for (int halving = 0; halving < 64; ++halving) {
    const double middle = (settled + unsettled) / 2;
    (envelope(middle) <= target ? settled : unsettled) = middle;
  }
  return settled;
}

// The largest term of a time function: the yardstick of what matters in it.
double largestTerm(const TimeFunction& f) {
  const double forced = std::fabs(f.forced.Xm);
  if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
    return std::max({std::fabs(a->A1), std::fabs(a->A2), forced});
  }
  return std::max(std::fabs(std::get<DampedOscillation>(f.free).M), forced);
}

bool matters(double coefficient, const TimeFunction& f) {
  return coefficient != 0 && std::fabs(coefficient) >= SIGNIFICANT_FRACTION * largestTerm(f);
}

// The course of e^(rate*t), added once for each rate.
void addExponential(TimeScales& scales, double rate) {
  if (rate == 0) return;
  const ExponentialCourse course{1 / std::fabs(rate), rate > 0};
  for (const ExponentialCourse& known : scales.exponentials) {
    if (known.timeConstant == course.timeConstant && known.grows == course.grows) return;
  }
  scales.exponentials.push_back(course);
  scales.quickestCourse =
      std::min(scales.quickestCourse, TIME_CONSTANTS_OF_A_COURSE * course.timeConstant);
}

}  // namespace

TimeScales timeScalesOf(const PerQuantity<TimeFunction>& functions) {
  TimeScales scales;
  scales.oscillations.push_back({SOURCE_PERIOD, NEVER});
  const DampedOscillation* oscillation = nullptr;
  double oscillationLasts = 0;
  bool oscillationMatters = false;
  for (const TimeFunction& f : functions.values) {
    scales.settling = std::max(scales.settling, settlingTime(f, false));
    if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
      if (matters(a->A1, f)) addExponential(scales, a->P1);
      if (matters(a->A2, f)) addExponential(scales, a->P2);
      continue;
    }
    const auto& d = std::get<DampedOscillation>(f.free);
    if (d.M != 0 && d.wfree != 0) oscillation = &d;
    oscillationLasts = std::max(oscillationLasts, settlingTime(f, true));
    if (matters(d.M, f)) {
      addExponential(scales, -d.b);
      oscillationMatters = oscillationMatters || d.wfree != 0;
    }
  }
  // Every time function of complex roots has the same b and wfree.
  if (oscillation != nullptr) {
    const double period = 2 * std::numbers::pi / std::fabs(oscillation->wfree);
    scales.oscillations.push_back({period, oscillationLasts});
    if (oscillationMatters) {
      scales.quickestCourse = std::min(scales.quickestCourse, PERIODS_OF_A_COURSE * period);
    }
  }
  return scales;
}

}  // namespace toe
