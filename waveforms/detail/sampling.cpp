#include "waveforms/detail/sampling.h"

#include <algorithm>

#include "waveforms/detail/function_range.h"

namespace toe {
namespace {

void addSample(CurveTraces& curve, double total, double forced) {
  curve.total.low.push_back(total);
  curve.total.high.push_back(total);
  curve.forced.low.push_back(forced);
  curve.forced.high.push_back(forced);
}

// A column where some oscillations are too fast to be drawn: the least and greatest value of
// the whole curve within the column, and of its forced part.
void addColumn(CurveTraces& curve, const TimeFunction& f, double a, double b) {
  const ValueRange total = rangeOf(f, a, b);
  const ValueRange forced = forcedRangeOf(f.forced, a, b);
  curve.total.low.push_back(total.low);
  curve.total.high.push_back(total.high);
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
      for (const Quantity q : QUANTITIES) addColumn(samples.curves[q], functions[q], a, b);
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
