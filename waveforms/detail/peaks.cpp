#include "waveforms/detail/peaks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "numbers/double_functions.h"
#include "waveforms/detail/function_range.h"

namespace toe {
namespace {

// The crests and troughs of a sinusoid that one piece of the search holds at most: well within
// what the range of a stretch finds one by one; and the most pieces, far more than the
// oscillations of any circuit's course take (its table resolves each of them in at most
// 100,001 rows).
constexpr double CRESTS_PER_PIECE = 128, MOST_PIECES = 4096;

// A bound of |f| over [a, b]: the forced amplitude and each free term's size at whichever end
// it is larger.
double boundOf(const TimeFunction& f, double a, double b) {
  const auto larger = [&](double coefficient, double rate) {
    return coefficient == 0
               ? 0
               : std::fabs(coefficient) * std::max(exponential(rate * a), exponential(rate * b));
  };
  double bound = std::fabs(f.forced.Xm);
  if (const auto* e = std::get_if<AperiodicResponse>(&f.free)) {
    return bound + larger(e->A1, e->P1) + larger(e->A2, e->P2);
  }
  const auto& d = std::get<DampedOscillation>(f.free);
  return bound + larger(d.M, -d.b);
}

// The most crests and troughs that one of f's sinusoids has over a stretch of length `span`.
double crestsOver(const TimeFunction& f, double span) {
  double speed = f.forced.Xm != 0 ? SOURCE_OMEGA : 0;
  if (const auto* d = std::get_if<DampedOscillation>(&f.free); d != nullptr && d->M != 0) {
    speed = std::max(speed, std::fabs(d->wfree));
  }
  return span * speed / std::numbers::pi;
}

}  // namespace

std::optional<Peak> peakOf(const TimeFunction& f, double span) {
  const double pieces = std::max(1.0, std::ceil(crestsOver(f, span) / CRESTS_PER_PIECE));
  if (!(pieces <= MOST_PIECES)) return std::nullopt;
  TimedValue best{f.at(0), 0};
  for (double k = 0; k < pieces; ++k) {
    const double a = span * k / pieces, b = span * (k + 1) / pieces;
    // Most pieces after the peak cannot come near it.
    if (boundOf(f, a, b) <= std::fabs(best.value)) continue;
    const std::optional<TimedValue> greatest = greatestMagnitudeOf(f, a, b);
    if (greatest && std::fabs(greatest->value) > std::fabs(best.value)) best = *greatest;
  }
  if (!std::isfinite(best.value)) return std::nullopt;
  const double amplitude = std::fabs(f.forced.Xm);
  return Peak{best.value, best.t,
              amplitude > 0 && std::fabs(best.value) <= amplitude * (1 + STEADY_EXCESS)};
}

}  // namespace toe
