#include "waveforms/detail/sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "waveforms/detail/function_range.h"
#include "waveforms/time_scales.h"

namespace toe {
namespace {

void addSample(CurveTraces& curve, double total, double forced) {
  curve.total.low.push_back(total);
  curve.total.high.push_back(total);
  curve.forced.low.push_back(forced);
  curve.forced.high.push_back(forced);
}

// A column where some oscillations are too fast to be drawn: the least and greatest value of
// the whole curve over its reach [a, b], and of its forced part; the curve at the column's
// middle. `own` gets the whole curve's range over the column alone, which its band must hold.
void addColumn(CurveTraces& curve, Trace& own, const TimeFunction& f, const Stretch& column,
               const Stretch& reach, double middle) {
  curve.middle.push_back(f.at(middle));
  const ValueRange total = rangeOf(f, reach.from, reach.to);
  // A column as wide as a period is its own reach.
  const bool wide = reach.from == column.from && reach.to == column.to;
  const ValueRange inColumn = wide ? total : rangeOf(f, column.from, column.to);
  const ValueRange forced = forcedRangeOf(f.forced, reach.from, reach.to);
  curve.total.low.push_back(total.low);
  curve.total.high.push_back(total.high);
  own.low.push_back(inColumn.low);
  own.high.push_back(inColumn.high);
  curve.forced.low.push_back(forced.low);
  curve.forced.high.push_back(forced.high);
}

// Sweeps of the smoothing below at most, for each column: enough to settle a stretch of a
// period's columns many times over.
constexpr std::size_t SMOOTHING_SWEEPS_PER_COLUMN = 2;
// A sweep that moves no value by more than this part of the edge's whole rise and fall has
// settled it far below a pixel.
constexpr double SETTLED_MOVE = 1e-9;

// An edge drawn as straight as it can be between `inner` (the column's own extremes, which
// the band must hold) and `outer` (the extremes over each column's reach, beyond which it
// shows values the curve does not take nearby), edge[k] starting at outer[k]. The extremes
// over a sliding period make stairs of a decaying oscillation: each crest's value is held
// until the crest leaves the period, then drops to the next one's. Each sweep moves every
// value to the middle of its neighbours, kept between its bounds, which leads to the edge of
// the least differences between columns there is between them (the taut string): it falls
// from crest to crest with no step, and every value stays one the curve takes nearby.
void smoothEdge(std::vector<double>& edge, const std::vector<double>& inner,
                const std::vector<double>& outer) {
  const std::size_t n = edge.size();
  if (n < 3) return;
  const auto [least, most] = std::minmax_element(outer.begin(), outer.end());
  const double settled = SETTLED_MOVE * (*most - *least);
  for (std::size_t sweep = 0; sweep < SMOOTHING_SWEEPS_PER_COLUMN * n; ++sweep) {
    double largestMove = 0;
    for (std::size_t k = 1; k + 1 < n; ++k) {
      const double low = std::min(inner[k], outer[k]), high = std::max(inner[k], outer[k]);
      const double x = std::clamp(edge[k - 1] / 2 + edge[k + 1] / 2, low, high);
      largestMove = std::max(largestMove, std::fabs(x - edge[k]));
      edge[k] = x;
    }
    if (!(largestMove > settled)) return;
  }
}

// The period of the slowest oscillation that the window draws as a band.
double bandPeriod(const PerQuantity<TimeFunction>& functions, const TimeWindow& window) {
  double period = window.sourceAsEnvelope ? SOURCE_PERIOD : 0;
  if (!window.freeAsEnvelope) return period;
  for (const TimeFunction& f : functions.values) {
    const auto* d = std::get_if<DampedOscillation>(&f.free);
    if (d != nullptr && d->wfree != 0) {
      return std::max(period, 2 * std::numbers::pi / std::fabs(d->wfree));
    }
  }
  return period;
}

// The column [a, b] widened about its middle to `period`, and moved within [0, span].
Stretch reachOf(double a, double b, double period, double span) {
  const double middle = a / 2 + b / 2;
  Stretch reach{std::min(a, middle - period / 2), std::max(b, middle + period / 2)};
  if (reach.from < 0) reach = {0, std::min(span, reach.to - reach.from)};
  if (reach.to > span) reach = {std::max(0.0, span - (reach.to - reach.from)), span};
  return reach;
}

// Room for `count` values in each of the window's lists, known before the first is found.
void reserveSamples(WindowSamples& samples, std::size_t count) {
  samples.time.reserve(count);
  samples.reach.reserve(count);
  for (CurveTraces& curve : samples.curves.values) {
    curve.middle.reserve(count);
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
    const double period = bandPeriod(functions, window);
    const double n = static_cast<double>(columns);
    PerQuantity<Trace> own;
    for (double k = 0; k < n; ++k) {
      const double a = span * k / n, b = span * (k + 1) / n;
      samples.time.push_back((a + b) / 2);
      const Stretch reach = reachOf(a, b, period, span);
      samples.reach.push_back(reach);
      for (const Quantity q : QUANTITIES) {
        addColumn(samples.curves[q], own[q], functions[q], {a, b}, reach, samples.time.back());
      }
    }
    for (const Quantity q : QUANTITIES) {
      Trace& total = samples.curves[q].total;
      smoothEdge(total.high, own[q].high, std::vector<double>(total.high));
      smoothEdge(total.low, own[q].low, std::vector<double>(total.low));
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
