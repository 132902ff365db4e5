#include "waveforms/sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numbers/double_functions.h"

namespace toe {
namespace {

constexpr double TURN = 2 * std::numbers::pi;
constexpr double QUARTER_TURN = std::numbers::pi / 2;

struct Range {
  double low, high;

  void include(double x) {
    low = std::min(low, x);
    high = std::max(high, x);
  }
};

Range rangeAt(double x) { return {x, x}; }

// Xm*sin(w*t + psi) within [a, b]: its ends, and each crest or trough between them.
Range forcedRange(const ForcedSinusoid& f, double a, double b) {
  const double amplitude = std::fabs(f.Xm);
  if ((b - a) * SOURCE_OMEGA >= TURN) return {-amplitude, amplitude};
  const auto phase = [&](double t) { return SOURCE_OMEGA * t + f.psi; };
  Range range = rangeAt(f.Xm * sine(phase(a)));
  range.include(f.Xm * sine(phase(b)));
  // The extremes lie at the phases pi/2 + n*pi, at most two of them within less than a turn.
  const double first = wholeAtOrAbove((phase(a) - QUARTER_TURN) / std::numbers::pi);
  for (double n = first; n <= first + 1; ++n) {
    if (QUARTER_TURN + n * std::numbers::pi > phase(b)) break;
    const bool crest = remainderOf(n, 2) == 0;
    range.include(crest ? f.Xm : -f.Xm);
  }
  return range;
}

// The free part within [a, b]. Two exponentials turn at most once, and within a column the turn
// is found closely enough by five values. An oscillation that completes a period within the
// column sweeps its envelope there; a slower one is sampled at 32 points a period.
Range freeRange(const TimeFunction& f, double a, double b) {
  const auto* d = std::get_if<DampedOscillation>(&f.free);
  if (d != nullptr && (b - a) * std::fabs(d->wfree) >= TURN) {
    const double envelope = std::fabs(d->M) * exponential(-d->b * (d->b >= 0 ? a : b));
    return {-envelope, envelope};
  }
  const double points =
      d == nullptr ? 4 : wholeAtOrAbove(32 * (b - a) * std::fabs(d->wfree) / TURN) + 1;
  Range range = rangeAt(f.freeAt(a));
  for (double k = 1; k <= points; ++k) range.include(f.freeAt(a + (b - a) * k / points));
  return range;
}

// The greatest swing from a column's start on of the free oscillation, which only decays.
double freeEnvelope(const TimeFunction& f, double a) {
  const auto& d = std::get<DampedOscillation>(f.free);
  return std::fabs(d.M) * exponential(-d.b * a);
}

void addSample(CurveTraces& curve, double total, double forced) {
  curve.total.low.push_back(total);
  curve.total.high.push_back(total);
  curve.forced.low.push_back(forced);
  curve.forced.high.push_back(forced);
}

// A column where some oscillations are too fast to be drawn: the rest of the curve within the
// column, widened on both sides by the fast ones' amplitude.
void addColumn(CurveTraces& curve, const TimeFunction& f, const TimeWindow& window, double a,
               double b) {
  const double source = std::fabs(f.forced.Xm);
  const Range forced =
      window.sourceAsEnvelope ? Range{-source, source} : forcedRange(f.forced, a, b);
  Range slow = window.sourceAsEnvelope ? rangeAt(0) : forced;
  double swing = window.sourceAsEnvelope ? source : 0;
  if (window.freeAsEnvelope && std::holds_alternative<DampedOscillation>(f.free)) {
    swing += freeEnvelope(f, a);
  } else {
    const Range free = freeRange(f, a, b);
    slow = {slow.low + free.low, slow.high + free.high};
  }
  curve.total.low.push_back(slow.low - swing);
  curve.total.high.push_back(slow.high + swing);
  curve.forced.low.push_back(forced.low);
  curve.forced.high.push_back(forced.high);
}

// Room for `count` values in each of the window's lists, known before the first is found.
void reserveSamples(WindowSamples& samples, std::size_t count) {
  samples.time.reserve(count);
  for (CurveTraces& curve : samples.curves.values) {
    for (Trace* trace : {&curve.total, &curve.forced}) {
      trace->low.reserve(count);
      trace->high.reserve(count);
    }
  }
}

bool traceShown(const Trace& trace) {
  // Through a lambda, which the compiler puts in line, where a pointer to the function would
  // be called for every value.
  const auto isShown = [](double x) { return shown(x); };
  return std::all_of(trace.low.begin(), trace.low.end(), isShown) &&
         std::all_of(trace.high.begin(), trace.high.end(), isShown);
}

}  // namespace

bool WindowSamples::allShown() const {
  return std::all_of(curves.values.begin(), curves.values.end(), [](const CurveTraces& c) {
    return traceShown(c.total) && traceShown(c.forced);
  });
}

WindowSamples sampleWindow(const PerQuantity<TimeFunction>& functions, const TimeWindow& window,
                           std::size_t columns) {
  WindowSamples samples;
  samples.window = window;
  samples.span = window.span.seconds();
  const double span = samples.span;
  if (window.envelopes()) {
    reserveSamples(samples, columns);
    const double n = static_cast<double>(columns);
    for (double k = 0; k < n; ++k) {
      const double a = span * k / n, b = span * (k + 1) / n;
      samples.time.push_back((a + b) / 2);
      for (const Quantity q : QUANTITIES) addColumn(samples.curves[q], functions[q], window, a, b);
    }
    return samples;
  }
  reserveSamples(samples, 2 * columns + 1);
  const TransientValues values(functions);
  const double n = static_cast<double>(2 * columns);
  for (double k = 0; k <= n; ++k) {
    const double t = span * k / n;
    samples.time.push_back(t);
    PerQuantity<double> totals, forced;
    values.at(t, totals, forced);
    for (const Quantity q : QUANTITIES) addSample(samples.curves[q], totals[q], forced[q]);
  }
  return samples;
}

}  // namespace toe
