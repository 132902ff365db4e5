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

// How closely the free part's peak is found, as a part of its largest value at the pieces'
// ends; and how closely its fall below the settled fraction, as a part of that level.
constexpr double PEAK_TOLERANCE = 1e-4, FALL_TOLERANCE = 1e-4;
// A stretch is searched in so many pieces, each within the halvings of one search: a free part
// of near-equal roots, or a damped oscillation of a free period far longer than its decay, is
// a small difference of large terms, whose curvature bound says little over a long stretch.
constexpr int PIECES = 32;
// The halvings of the time of the fall within its piece: far finer than the span it is
// rounded up to.
constexpr int FALL_HALVINGS = 24;

// The greatest magnitude of the free part over [0, stretch], from the function itself: an
// oscillation's sine as it is, which near critical damping stays far below its envelope for
// longer than the transient lasts.
double peakOf(const TimeFunction& free, double stretch) {
  const double width = stretch / PIECES;
  double sampled = 0;
  for (int k = 0; k <= PIECES; ++k) sampled = std::max(sampled, std::fabs(free.at(width * k)));
  if (!(sampled > 0)) return 0;
  double peak = sampled;
  for (int k = 0; k < PIECES; ++k) {
    const ValueRange range = rangeOf(free, width * k, width * (k + 1), PEAK_TOLERANCE * sampled);
    peak = std::max(peak, largestMagnitude(range));
  }
  return peak;
}

// When the free part stays below the settled fraction of its own peak value: of the largest
// magnitude it has at any time, found over a stretch beyond which the envelope is below it.
// Beyond the time where the envelope falls below that level nothing rises above it; before, it
// is the function's own greatest magnitude over the rest of the time that decides, not its
// envelope, which bounds it only: an oscillation's sine passing zero does not end it, nor does
// an envelope far above a sine that barely turns.
double freeSettling(const TimeFunction& f) {
  const Envelope envelope(f);
  const double slowest = envelope.slowestRate();
  if (slowest >= 0) return NEVER;
  if (slowest == -NEVER) return 0;
  const TimeFunction free = freePartOf(f);
  double stretch = settledAfter(slowest);
  double peak = peakOf(free, stretch);
  while (envelope.at(stretch) > peak && stretch < NEVER) {
    stretch *= 2;
    peak = peakOf(free, stretch);
  }
  if (!(peak > 0)) return 0;
  const double target = SETTLED_FRACTION * peak;
  const double fallen = envelope.fallsTo(target);
  const double tolerance = FALL_TOLERANCE * target;
  const auto greatestFrom = [&](double t, double end) {
    return largestMagnitude(rangeOf(free, t, end, tolerance));
  };
  // The last piece that rises above the level, and within it the last moment that does.
  const double width = fallen / PIECES;
  for (int k = PIECES; k-- > 0;) {
    const double start = width * k, end = k + 1 == PIECES ? fallen : width * (k + 1);
    if (!(start < end) || greatestFrom(start, end) <= target) continue;
    double settled = end, unsettled = start;
    for (int halving = 0; halving < FALL_HALVINGS; ++halving) {
      const double middle = (settled + unsettled) / 2;
      (greatestFrom(middle, end) <= target ? settled : unsettled) = middle;
    }
    return settled;
  }
  return 0;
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
