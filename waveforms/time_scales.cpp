#include "waveforms/time_scales.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numbers/double_functions.h"
#include "waveforms/detail/function_range.h"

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

// The free part's envelope, the sum of its terms' magnitudes, which bounds it and only falls.
class Envelope {
 public:
  explicit Envelope(const TimeFunction& f) : terms_(envelopeTerms(f)) {}

  double at(double t) const {
    double sum = 0;
    for (const auto& [coefficient, rate] : terms_) {
      if (coefficient != 0) sum += std::fabs(coefficient) * exponential(rate * t);
    }
    return sum;
  }

  // The rate of the slowest term; -NEVER when there is none, 0 or more when one does not
  // die out.
  double slowestRate() const {
    double slowest = -NEVER;
    for (const auto& [coefficient, rate] : terms_) {
      if (coefficient != 0) slowest = std::max(slowest, rate);
    }
    return slowest;
  }

  // When it falls to `target` (> 0) and below, for a slowest rate below 0. It falls steadily,
  // so the moment is found by halving an interval that holds it.
  double fallsTo(double target) const {
    double settled = settledAfter(slowestRate()), unsettled = 0;
    while (at(settled) > target && settled < NEVER) {
      unsettled = settled;
      settled *= 2;
    }
    for (int halving = 0; halving < 64; ++halving) {
      const double middle = (settled + unsettled) / 2;
      (at(middle) <= target ? settled : unsettled) = middle;
    }
    return settled;
  }

 private:
  std::vector<std::pair<double, double>> terms_;
};

// When the free part's envelope stays below the settled fraction of its size at t = 0 and of
// the forced part's amplitude: an oscillation that starts far above the forced part is still
// plain beside it at 1% of its start.
double envelopeSettling(const TimeFunction& f) {
  const Envelope envelope(f);
  const double slowest = envelope.slowestRate();
  if (slowest >= 0) return NEVER;
  if (slowest == -NEVER) return 0;
  const double forced = std::fabs(f.forced.Xm);
  const double start = envelope.at(0);
  return envelope.fallsTo(SETTLED_FRACTION * (forced > 0 ? std::min(start, forced) : start));
}

// The free part alone.
TimeFunction freePartOf(const TimeFunction& f) { return {f.free, ForcedSinusoid{}}; }

double largestMagnitude(const ValueRange& range) {
  return std::max(std::fabs(range.low), std::fabs(range.high));
}

// How closely the free part's peak and its fall are found, as a part of the envelope at
// t = 0: a fall of terms that nearly cancel, whose peak is a tenth of that, is still found
// within a part in a thousand of its peak.
constexpr double PEAK_TOLERANCE = 1e-4;
// The halvings of the time of the fall: far finer than the span it is rounded up to.
constexpr int FALL_HALVINGS = 24;

// When the free part stays below the settled fraction of its own peak value: of the largest
// magnitude it has at any time, found over a stretch beyond which the envelope is below it.
// An oscillation's envelope is what falls there, not its sine's passing zeros; the
// exponentials' sum is itself, which may turn once and pass zero once on its way down.
double freeSettling(const TimeFunction& f) {
  const Envelope envelope(f);
  const double slowest = envelope.slowestRate();
  if (slowest >= 0) return NEVER;
  if (slowest == -NEVER) return 0;
  const TimeFunction free = freePartOf(f);
  const double tolerance = PEAK_TOLERANCE * envelope.at(0);
  double stretch = settledAfter(slowest);
  double peak = largestMagnitude(rangeOf(free, 0, stretch, tolerance));
  while (envelope.at(stretch) > peak && stretch < NEVER) {
    stretch *= 2;
    peak = largestMagnitude(rangeOf(free, 0, stretch, tolerance));
  }
  if (!(peak > 0)) return 0;
  const double target = SETTLED_FRACTION * peak;
  const double fallen = envelope.fallsTo(target);
  if (std::holds_alternative<DampedOscillation>(f.free)) return fallen;
  const auto staysBelow = [&](double t) {
    return !(t < fallen) ||
           largestMagnitude(rangeOf(free, t, fallen, SETTLED_FRACTION * tolerance)) <= target;
  };
  // Above the target at the peak, so never settled from t = 0.
  double settled = fallen, unsettled = 0;
  for (int halving = 0; halving < FALL_HALVINGS; ++halving) {
    const double middle = (settled + unsettled) / 2;
    (staysBelow(middle) ? settled : unsettled) = middle;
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
    scales.settling = std::max(scales.settling, freeSettling(f));
    if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
      if (matters(a->A1, f)) addExponential(scales, a->P1);
      if (matters(a->A2, f)) addExponential(scales, a->P2);
      continue;
    }
    const auto& d = std::get<DampedOscillation>(f.free);
    if (d.M != 0 && d.wfree != 0) oscillation = &d;
    oscillationLasts = std::max(oscillationLasts, envelopeSettling(f));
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
