// The graph's windows on circuits of the course's range, each solved by the report as a user
// types it: every band's edges against the least and greatest value of its curve over its
// column, found by a fine evaluation of the time functions in long double with the C
// library's exponential and sine; every free oscillation drawn as lines in some window, at a
// sampling that resolves it; every window ending on a labelled tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "dialogue/dialogue_flow.h"
#include "tests/support/fake_console.h"
#include "waveforms/axis_scale.h"
#include "waveforms/graph.h"
#include "waveforms/sampling.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"
#include "waveforms/time_scales.h"
#include "waveforms/time_windows.h"

namespace toe {
namespace {

struct Circuit {
  const char* name;
  const char* L;
  const char* C;
  const char* R1;
  const char* R2;
  const char* A;
  const char* B;
};

// Each once drew a band beyond its curve, an oscillation only as a band, an axis that hid its
// end, or a panel that said nothing; with the earlier ones of the course's range.
const Circuit CIRCUITS[] = {
    {"a free part beside a slow source band", "3", "1e-2", "1000", "1e4", "300", "180"},
    {"the same with the resistors swapped", "3", "1e-2", "1e4", "1000", "300", "180"},
    {"slow and fast roots", "0.1", "1e-3", "1000", "1000", "100", "30"},
    {"a band a little above its curve", "2", "1e-3", "100", "10", "10", "0"},
    {"ringing of 45 periods", "0.01", "1e-7", "1", "1e4", "100", "0"},
    {"ringing of 45 periods of 2 ms", "0.1", "1e-6", "1", "1e4", "100", "30"},
    {"a course of 300 ms", "0.5", "1e-5", "500", "5", "100", "45"},
    {"complex roots over 45 ms", "0.5", "1e-5", "5", "500", "100", "45"},
    {"a spike of the currents", "1e-6", "1e-9", "1000", "0.1", "100", "0"},
    {"the longest table", "0.1", "1e-6", "0.1", "1e6", "100", "0"},
    {"i3 starting from zero", "0.1", "2e-5", "10", "100", "100", "30"},
    {"ringing at 5 MHz", "1e-6", "1e-9", "0.1", "1e4", "100", "30"},
    {"ringing at 1.6 MHz", "1e-5", "1e-9", "0.5", "1e4", "100", "30"},
    {"a thousand source periods", "1", "0.01", "1000", "1000", "100", "30"},
    {"a transient of 40 microseconds", "1e-4", "1e-7", "100", "100", "100", "30"},
    {"a root of minus 1e-4", "0.01", "10", "1000", "1", "100", "30"},
    {"a ringing too long for the table", "1e-6", "1e-9", "0.001", "1e7", "100", "30"},
    {"the real roots example", "0.01", "0.001", "10", "10", "100", "30"},
    {"the complex roots example", "0.1", "0.0001", "10", "100", "100", "30"},
    {"a slow light ringing", "1", "1e-3", "0.1", "1000", "100", "30"},
    {"random 1", "0.2276", "3.38e-5", "47.1", "2.19", "512", "-611.4"},
    {"random 2", "0.00431", "0.000617", "0.83", "155", "7.7", "123456.7"},
    {"random 3", "0.0712", "2.2e-6", "3.1", "820", "45", "90"},
    {"random 4", "0.5", "1.5e-4", "0.25", "0.4", "230", "-30"},
};

struct Solved {
  CircuitState state;
  RootKind roots = RootKind::Real;
  PerQuantity<TimeFunction> functions;
  TimeScales scales;
  TableGrid grid;
  std::vector<TimeWindow> windows;
};

// The circuit as a user types it, solved by the report; false when the report stops.
bool solve(const Circuit& c, Solved& solved) {
  testing::FakeConsole console({c.L, c.C, c.R1, c.R2, c.A, c.B, "", ""});
  const RunOutcome run = runDialogue(console);
  if (!run.report) return false;
  solved.state = run.report->state;
  solved.roots = run.report->roots;
  solved.functions = transientFunctions(solved.state, solved.roots);
  solved.scales = timeScalesOf(solved.functions);
  solved.grid = chooseTableGrid(solved.scales, spanOf(solved.scales));
  solved.windows = chooseWindows(solved.scales, solved.grid.end());
  return true;
}

// A time function in long double, with the library's functions: an evaluation of its own.
long double valueAt(const TimeFunction& f, long double t) {
  long double x = f.forced.Xm * std::sin(314.0L * t + f.forced.psi);
  if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
    return x + a->A1 * std::exp(a->P1 * t) + a->A2 * std::exp(a->P2 * t);
  }
  const auto& d = std::get<DampedOscillation>(f.free);
  return x + d.M * std::exp(-d.b * t) * std::sin(d.wfree * t + d.theta);
}

// A bound of |f''| over [a, b]: w^2 times the forced amplitude, P^2 times each exponential's
// largest size there, (b^2 + wfree^2) times the damped oscillation's.
long double curvatureBound(const TimeFunction& f, double a, double b) {
  long double bound = std::fabs(f.forced.Xm) * 314.0L * 314.0L;
  const auto largest = [&](long double rate) {
    return std::max(std::exp(rate * a), std::exp(rate * b));
  };
  if (const auto* e = std::get_if<AperiodicResponse>(&f.free)) {
    bound += std::fabs(e->A1) * e->P1 * e->P1 * largest(e->P1);
    return bound + std::fabs(e->A2) * e->P2 * e->P2 * largest(e->P2);
  }
  const auto& d = std::get<DampedOscillation>(f.free);
  return bound + std::fabs(d.M) * (d.b * d.b + d.wfree * d.wfree) * largest(-d.b);
}

struct FineRange {
  long double low, high;
};

// The least and greatest value over [a, b] at `points` evenly spaced points, the ends among
// them.
FineRange sampledRange(const TimeFunction& f, double a, double b, double points) {
  FineRange range{valueAt(f, a), valueAt(f, a)};
  for (double k = 1; k <= points; ++k) {
    const long double x = valueAt(f, a + (static_cast<long double>(b) - a) * k / points);
    range.low = std::min(range.low, x);
    range.high = std::max(range.high, x);
  }
  return range;
}

// The same, the points close enough that the extremes between them are within `accuracy`: an
// extreme at most h/2 from a point of spacing h is at most K*h^2/8 beyond its value.
FineRange fineRange(const TimeFunction& f, double a, double b, long double accuracy) {
  const long double spacing = std::sqrt(8 * accuracy / curvatureBound(f, a, b));
  const double points = static_cast<double>(std::max(8.0L, std::ceil((b - a) / spacing)));
  return sampledRange(f, a, b, std::min(points, 1e6));
}

TEST(GraphWindows, EveryBandIsItsCurvesLeastAndGreatestValueInItsColumn) {
  for (const Circuit& c : CIRCUITS) {
    Solved s;
    ASSERT_TRUE(solve(c, s)) << c.name;
    for (const TimeWindow& window : s.windows) {
      if (!window.envelopes()) continue;
      const std::size_t columns = FULL_WIDTH_COLUMNS / s.windows.size();
      const WindowSamples samples = sampleWindow(s.functions, window, columns);
      const double span = window.span.seconds();
      for (const Quantity q : QUANTITIES) {
        const TimeFunction& f = s.functions[q];
        const double n = static_cast<double>(columns);
        const auto start = [&](std::size_t k) { return span * static_cast<double>(k) / n; };
        // A pixel of any panel that shows the column unclipped is at least a 150th of the
        // curve's range from that column on, or from a twentieth of the window on, before
        // which a spike may be cut; a rough look bounds that range from below.
        std::vector<long double> pixel(columns);
        FineRange rest = sampledRange(f, start(columns - 1), span, 20);
        for (std::size_t k = columns; k-- > 0;) {
          const FineRange rough = sampledRange(f, start(k), start(k + 1), 20);
          rest = {std::min(rest.low, rough.low), std::max(rest.high, rough.high)};
          pixel[k] = (rest.high - rest.low) / 150;
        }
        for (std::size_t k = columns; k-- > columns / 20;) pixel[k] = pixel[columns / 20];
        std::vector<FineRange> fine;
        for (std::size_t k = 0; k < columns; ++k) {
          const long double scale = std::max(pixel[k], 1e-15L * std::fabs(rest.high));
          fine.push_back(fineRange(f, start(k), start(k + 1), scale / 40));
        }
        int failures = 0;
        for (std::size_t k = 0; k < columns && failures < 3; ++k) {
          const Trace& trace = samples.curves[q].total;
          // A quarter of a pixel, and the rounding of the doubles for a curve all but flat.
          const long double tolerance =
              pixel[k] / 4 + 1e-12L * std::max(std::fabs(fine[k].low), std::fabs(fine[k].high));
          if (std::fabs(trace.high[k] - fine[k].high) > tolerance ||
              std::fabs(trace.low[k] - fine[k].low) > tolerance) {
            ++failures;
            ADD_FAILURE() << c.name << ", " << nameOf(q) << ", window of " << span << " s, column "
                          << k << ": the band " << trace.low[k] << " to " << trace.high[k]
                          << ", the curve " << static_cast<double>(fine[k].low) << " to "
                          << static_cast<double>(fine[k].high) << " (a pixel at least "
                          << static_cast<double>(pixel[k]) << ")";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace toe
