// The graph's windows on circuits of the course's range, each solved by the report as a user
// types it: every band's edges against the least and greatest value of its curve over its
// column, found by a fine evaluation of the time functions in long double with the C
// library's exponential and sine; every free oscillation drawn as lines in some window, at a
// sampling that resolves it; every window ending on a labelled tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "dialogue/dialogue_flow.h"
#include "tests/support/fake_console.h"
#include "waveforms/axis_scale.h"
#include "waveforms/detail/graph.h"
#include "waveforms/detail/graph_layout.h"
#include "waveforms/detail/peaks.h"
#include "waveforms/detail/sampling.h"
#include "waveforms/detail/time_windows.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"
#include "waveforms/time_scales.h"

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

// Each once drew a band beyond its curve or one that missed crests, an oscillation only as a
// band or buried under one, an axis that hid its end, or a panel that said nothing; with the
// earlier ones of the course's range.
const Circuit CIRCUITS[] = {
    {"a free part beside a slow source band", "3", "1e-2", "1000", "1e4", "300", "180"},
    {"the same with the resistors swapped", "3", "1e-2", "1e4", "1000", "300", "180"},
    {"slow and fast roots", "0.1", "1e-3", "1000", "1000", "100", "30"},
    {"a band a little above its curve", "2", "1e-3", "100", "10", "10", "0"},
    {"ringing of 45 periods", "0.01", "1e-7", "1", "1e4", "100", "0"},
    {"ringing of 45 periods of 2 ms", "0.1", "1e-6", "1", "1e4", "100", "30"},
    {"a course of 300 ms", "0.5", "1e-5", "500", "5", "100", "45"},
    {"complex roots over 45 ms", "0.5", "1e-5", "5", "500", "100", "45"},
    {"a fast circuit switched at a zero of the source", "1e-6", "1e-9", "1000", "0.1", "100", "0"},
    {"a spike of 6 A", "0.00163633", "3.04005e-06", "4.614545494", "0.748741817631", "33.15765",
     "12860.7784"},
    {"a spike of ul and of i2 with it", "0.00117520987", "1.14622592e-06", "670.2230004",
     "56.1839835495", "12.2639", "-312.372"},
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
    {"near-equal roots whose terms cancel", "1", "0.01105", "23.3", "23.3", "100", "30"},
    {"random 1", "0.2276", "3.38e-5", "47.1", "2.19", "512", "-611.4"},
    {"random 2", "0.00431", "0.000617", "0.83", "155", "7.7", "123456.7"},
    {"random 3", "0.0712", "2.2e-6", "3.1", "820", "45", "90"},
    {"random 4", "0.5", "1.5e-4", "0.25", "0.4", "230", "-30"},
    {"a slow ringing beside 50 source periods", "1", "1e-3", "1", "1e4", "100", "90"},
    {"a resonance: ul in opposite phase to uc", "0.1", "1.0143e-4", "0.1", "1e5", "100", "0"},
    {"critical damping stored as complex roots", "0.01", "1e-4", "21", "100", "100", "30"},
    {"a process of 12.8 hours", "100", "1", "1e4", "1e4", "100", "30"},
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

// One of the circuits above by its name; none where no circuit has it.
const Circuit* circuitNamed(const std::string& name) {
  const auto found = std::find_if(std::begin(CIRCUITS), std::end(CIRCUITS),
                                  [&](const Circuit& x) { return x.name == name; });
  return found == std::end(CIRCUITS) ? nullptr : &*found;
}

// Each window of a solved circuit sampled as the graph samples it.
std::vector<WindowSamples> graphSamples(const Solved& s) {
  std::vector<WindowSamples> samples;
  for (const TimeWindow& window : s.windows) {
    samples.push_back(sampleWindow(s.functions, window, FULL_WIDTH_COLUMNS / s.windows.size()));
  }
  return samples;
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

// A window as the graph samples it, and each quantity's fine range over each of its pieces: the
// stretches between its samples when it draws lines; when it draws bands, each column's reach,
// the column widened about its middle to a period of the slowest oscillation drawn as a band
// (the source's, or the free one's), moved within the window at its ends: a band shows the
// envelope, the values that the curve takes within a period around it. The forced parts' fine
// ranges too. With each piece, a pixel of any panel that shows it unclipped at least: a 150th
// of the curve's range from that piece on, or from a twentieth of the window on, before which
// a spike may be cut; a rough look bounds that range from below.
struct FineWindow {
  WindowSamples samples;
  std::vector<Stretch> pieces;
  std::vector<PerQuantity<FineRange>> total, forced;
  std::vector<PerQuantity<long double>> pixel;
  // Bands: each quantity's fine range over the column alone.
  std::vector<PerQuantity<FineRange>> column;
};

std::vector<Stretch> bandReaches(const Solved& s, const TimeWindow& window, std::size_t columns) {
  double period = window.sourceAsEnvelope ? 2 * std::numbers::pi / 314 : 0;
  if (window.freeAsEnvelope) {
    period = std::max(period, 2 * std::numbers::pi / s.state.wfree.toDouble());
  }
  const double span = window.span.seconds(), n = static_cast<double>(columns);
  std::vector<Stretch> reaches;
  for (double k = 0; k < n; ++k) {
    const double a = span * k / n, b = span * (k + 1) / n;
    const double from = std::max(0.0, std::min({a, (a + b - period) / 2, span - period}));
    reaches.push_back({from, std::min(span, std::max({b, (a + b + period) / 2, period}))});
  }
  return reaches;
}

FineWindow fineWindow(const Solved& s, const TimeWindow& window) {
  FineWindow fine;
  fine.samples = sampleWindow(s.functions, window, FULL_WIDTH_COLUMNS / s.windows.size());
  const double span = window.span.seconds();
  if (window.envelopes()) {
    fine.pieces = bandReaches(s, window, fine.samples.time.size());
  } else {
    for (std::size_t k = 0; k + 1 < fine.samples.time.size(); ++k) {
      fine.pieces.push_back({fine.samples.time[k], fine.samples.time[k + 1]});
    }
  }
  const std::size_t pieces = fine.pieces.size();
  fine.total.resize(pieces);
  fine.forced.resize(pieces);
  fine.pixel.resize(pieces);
  for (const Quantity q : QUANTITIES) {
    const TimeFunction& f = s.functions[q];
    const TimeFunction forced{AperiodicResponse{}, f.forced};
    FineRange rest = sampledRange(f, fine.pieces.back().from, span, 20);
    for (std::size_t k = pieces; k-- > 0;) {
      const FineRange rough = sampledRange(f, fine.pieces[k].from, fine.pieces[k].to, 20);
      rest = {std::min(rest.low, rough.low), std::max(rest.high, rough.high)};
      fine.pixel[k][q] = (rest.high - rest.low) / 150;
    }
    for (std::size_t k = pieces; k-- > pieces / 20;) fine.pixel[k][q] = fine.pixel[pieces / 20][q];
    for (std::size_t k = 0; k < pieces; ++k) {
      const long double accuracy = std::max(fine.pixel[k][q], 1e-15L * std::fabs(rest.high)) / 40;
      fine.total[k][q] = fineRange(f, fine.pieces[k].from, fine.pieces[k].to, accuracy);
      fine.forced[k][q] = fineRange(forced, fine.pieces[k].from, fine.pieces[k].to, accuracy);
    }
    if (!window.envelopes()) continue;
    fine.column.resize(pieces);
    const double n = static_cast<double>(pieces);
    for (std::size_t k = 0; k < pieces; ++k) {
      const long double accuracy = std::max(fine.pixel[k][q], 1e-15L * std::fabs(rest.high)) / 40;
      const double a = span * static_cast<double>(k) / n, b = span * static_cast<double>(k + 1) / n;
      fine.column[k][q] = fineRange(f, a, b, accuracy);
    }
  }
  return fine;
}

// Every window of the circuits above that draws bands, with its fine ranges: found once, as
// two tests look at them.
struct BandWindow {
  const Circuit* circuit;
  TimeWindow window;
  FineWindow fine;
};

const std::vector<BandWindow>& bandWindows() {
  static const std::vector<BandWindow> windows = [] {
    std::vector<BandWindow> found;
    for (const Circuit& c : CIRCUITS) {
      Solved s;
      if (!solve(c, s)) ADD_FAILURE() << c.name << ": the report stops";
      for (const TimeWindow& window : s.windows) {
        if (window.envelopes()) found.push_back({&c, window, fineWindow(s, window)});
      }
    }
    return found;
  }();
  return windows;
}

// A band's edges hold every value of their column and show none beyond the curve's over the
// column's reach.
TEST(GraphPixelSweeps, EveryBandHoldsItsColumnWithinItsCurvesValuesOverItsReach) {
  for (const auto& [circuit, window, fine] : bandWindows()) {
    const Circuit& c = *circuit;
    for (const Quantity q : QUANTITIES) {
      const Trace& trace = fine.samples.curves[q].total;
      int failures = 0;
      for (std::size_t k = 0; k < fine.total.size() && failures < 3; ++k) {
        const FineRange& reach = fine.total[k][q];
        const FineRange& column = fine.column[k][q];
        // A quarter of a pixel, and the rounding of the doubles for a curve all but flat.
        const long double tolerance =
            fine.pixel[k][q] / 4 + 1e-12L * std::max(std::fabs(reach.low), std::fabs(reach.high));
        const long double high = trace.high[k], low = trace.low[k];
        if (high < column.high - tolerance || high > reach.high + tolerance ||
            low > column.low + tolerance || low < reach.low - tolerance) {
          ++failures;
          ADD_FAILURE() << c.name << ", " << nameOf(q) << ", window of " << window.span.seconds()
                        << " s, column " << k << " (reach " << fine.pieces[k].from << " to "
                        << fine.pieces[k].to << " s): the band " << trace.low[k] << " to "
                        << trace.high[k] << ", the curve over the reach "
                        << static_cast<double>(reach.low) << " to "
                        << static_cast<double>(reach.high) << ", over the column "
                        << static_cast<double>(column.low) << " to "
                        << static_cast<double>(column.high) << " (a pixel at least "
                        << static_cast<double>(fine.pixel[k][q]) << ")";
        }
      }
    }
  }
}

// A band's edges follow the envelope of a decaying oscillation without stairs: from one
// column to the next an edge moves no further than a pixel beyond twice the envelope's own
// move, the change of the curve's extremes over a reach before or after the two columns,
// shared among the columns it spans. The straightest edge between the column's values and the
// reach's falls a period's decay within half a period; the extremes over a sliding period
// would hold each crest and then drop the whole of it in one column.
TEST(GraphPixelSweeps, BandEdgesMoveWithTheEnvelopeWithoutStairs) {
  for (const auto& [circuit, window, fineLook] : bandWindows()) {
    const Circuit& c = *circuit;
    // A named reference, as clang 14's lambdas cannot capture a structured binding.
    const auto& fine = fineLook;
    const std::size_t n = fine.total.size();
    const double column = window.span.seconds() / static_cast<double>(n);
    for (const Quantity q : QUANTITIES) {
      const Trace& trace = fine.samples.curves[q].total;
      int failures = 0;
      for (std::size_t k = 0; k + 1 < n && failures < 3; ++k) {
        const Stretch& reach = fine.pieces[k];
        const auto m = static_cast<std::size_t>(std::ceil((reach.to - reach.from) / column));
        const auto envelopeMove = [&](auto edge) {
          const auto over = [&](std::size_t from, std::size_t to) {
            return std::fabs(edge(fine.total[to][q]) - edge(fine.total[from][q])) /
                   static_cast<long double>(to - from);
          };
          return 2 * std::max(over(k >= m ? k - m : 0, k + 1), over(k, std::min(n - 1, k + 1 + m)));
        };
        const long double highMove = envelopeMove([](const FineRange& r) { return r.high; });
        const long double lowMove = envelopeMove([](const FineRange& r) { return r.low; });
        const long double pixel = fine.pixel[k][q];
        const long double rise = std::fabs(trace.high[k + 1] - trace.high[k]);
        const long double fall = std::fabs(trace.low[k + 1] - trace.low[k]);
        if (rise > highMove + pixel || fall > lowMove + pixel) {
          ++failures;
          ADD_FAILURE() << c.name << ", " << nameOf(q) << ", window of " << window.span.seconds()
                        << " s, columns " << k << " and " << k + 1 << ": the top moves by "
                        << static_cast<double>(rise) << " and the bottom by "
                        << static_cast<double>(fall) << ", the envelope by "
                        << static_cast<double>(highMove) << " and " << static_cast<double>(lowMove)
                        << " (a pixel at least " << static_cast<double>(pixel) << ")";
        }
      }
    }
  }
}

// A panel's scale spans its curves as drawn, from where it is scaled on, with 5% headroom on
// either side: without it, within a pixel of the curves' true least and greatest values. Its
// labels reach the curves' peaks.
TEST(GraphPixelSweeps, EveryAxisSpansItsCurvesWithinAPixel) {
  for (const Circuit& c : CIRCUITS) {
    Solved s;
    ASSERT_TRUE(solve(c, s)) << c.name;
    std::vector<FineWindow> fine;
    std::vector<WindowSamples> samples;
    for (const TimeWindow& window : s.windows) {
      fine.push_back(fineWindow(s, window));
      samples.push_back(fine.back().samples);
    }
    const GraphLayout layout = layOutGraph(s.state, s.roots, samples, s.scales.settling);
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
      const WindowColumn& column = layout.columns[i];
      // The start's scale is its curves' alone; the whole course's has the forced parts too.
      const bool withForced = !(layout.columns.size() > 1 && i == 0);
      for (std::size_t j = 0; j < layout.panels.size(); ++j) {
        const PanelPlace& panel = layout.panels[j];
        FineRange curves{INFINITY, -INFINITY};
        for (std::size_t k = column.firstScaled[j]; k < fine[i].total.size(); ++k) {
          for (const Quantity q : panel.quantities) {
            for (const FineRange* r : {&fine[i].total[k][q], &fine[i].forced[k][q]}) {
              if (r == &fine[i].forced[k][q] && (!withForced || q == Quantity::E)) continue;
              curves = {std::min(curves.low, r->low), std::max(curves.high, r->high)};
            }
          }
        }
        const AxisScale& axis = column.values[j];
        const double headroom = (axis.high - axis.low) * 0.05 / 1.1;
        const double least = axis.low + headroom, most = axis.high - headroom;
        if (!(most - least > 1e-6 * std::max(std::fabs(least), std::fabs(most)))) continue;
        const long double pixel = (axis.high - axis.low) / (panel.bottom - panel.top);
        EXPECT_LE(std::fabs(most - curves.high), pixel)
            << c.name << ", window " << i << ", panel " << j << ": the scale's top " << most
            << ", the curves' " << static_cast<double>(curves.high);
        EXPECT_LE(std::fabs(least - curves.low), pixel)
            << c.name << ", window " << i << ", panel " << j << ": the scale's bottom " << least
            << ", the curves' " << static_cast<double>(curves.low);
        // The labels reach the curves' peaks: neither peak more than a third of the axis
        // beyond the outermost label (three of them where the panel has room, which the
        // circuits' own panels below show).
        const std::vector<double> ticks = axis.ticks();
        const double third = (axis.high - axis.low) / 3;
        EXPECT_GE(ticks.size(), 2u) << c.name << ", window " << i << ", panel " << j;
        EXPECT_LE(ticks.front() - curves.low, third)
            << c.name << ", window " << i << ", panel " << j << ": the lowest label "
            << axis.label(ticks.front()) << " " << axis.unit("") << ", the curves' least "
            << static_cast<double>(curves.low);
        EXPECT_LE(curves.high - ticks.back(), third)
            << c.name << ", window " << i << ", panel " << j << ": the highest label "
            << axis.label(ticks.back()) << " " << axis.unit("") << ", the curves' greatest "
            << static_cast<double>(curves.high);
      }
    }
  }
}

// The circuit's free response found on its own: the equations of the circuit with the source
// off, C*duc/dt = i1 and L*di3/dt = ul, integrated by Runge and Kutta's fourth-order rule from
// the state that cancels the forced one at the switching (from the complex amplitudes of the
// typed values). Each quantity's free part, its peak and the last moment it is at 1% of it;
// the latest of these moments. Nothing in it turns on the sign of the discriminant.
double independentDuration(const Circuit& c, double horizon) {
  using Complex = std::complex<double>;
  const double L = std::strtod(c.L, nullptr), C = std::strtod(c.C, nullptr);
  const double R1 = std::strtod(c.R1, nullptr), R2 = std::strtod(c.R2, nullptr);
  const double A = std::strtod(c.A, nullptr), B = std::strtod(c.B, nullptr);
  const double w = 314;
  const Complex jXL(0, w * L), Zab = R2 * jXL / (R2 + jXL), ZC(0, -1 / (w * C));
  const Complex I1 = std::polar(A, B * std::numbers::pi / 180) / (R1 + Zab + ZC);
  const Complex Uc = I1 * ZC, I3 = I1 * Zab / jXL;
  struct State {
    double uc, i3;
  };
  const auto currentI1 = [&](State x) { return (R2 * x.i3 - x.uc) / (R1 + R2); };
  const auto slope = [&](State x) {
    const double i1 = currentI1(x);
    return State{i1 / C, R2 * (i1 - x.i3) / L};
  };
  const auto step = [](State x, State k, double h) {
    return State{x.uc + h * k.uc, x.i3 + h * k.i3};
  };
  constexpr int STEPS = 200'000;
  const double h = horizon / STEPS;
  State x{-Uc.imag(), -I3.imag()};
  std::vector<std::array<double, 5>> free;  // i1, i2, i3, uc, ul at each step
  for (int k = 0; k <= STEPS; ++k) {
    const double i1 = currentI1(x);
    free.push_back({i1, i1 - x.i3, x.i3, x.uc, R2 * (i1 - x.i3)});
    const State k1 = slope(x), k2 = slope(step(x, k1, h / 2)), k3 = slope(step(x, k2, h / 2)),
                k4 = slope(step(x, k3, h));
    x = {x.uc + h / 6 * (k1.uc + 2 * k2.uc + 2 * k3.uc + k4.uc),
         x.i3 + h / 6 * (k1.i3 + 2 * k2.i3 + 2 * k3.i3 + k4.i3)};
  }
  double duration = 0;
  for (std::size_t q = 0; q < 5; ++q) {
    double peak = 0;
    for (const auto& values : free) peak = std::max(peak, std::fabs(values[q]));
    for (std::size_t k = free.size(); k-- > 1;) {
      const double level = 0.01 * peak, later = std::fabs(free[k][q]),
                   now = std::fabs(free[k - 1][q]);
      if (now < level) continue;
      // Between the two steps, where it crosses the level.
      duration =
          std::max(duration, h * (static_cast<double>(k - 1) + (now - level) / (now - later)));
      break;
    }
  }
  return duration;
}

// The transient's duration against the independent free response, on both sides of critical
// damping: complex roots of a free period far longer than the transient, a discriminant that
// is zero in the typed values and stored as a tiny negative number, near-equal real roots, and
// the examples.
TEST(GraphWindows, TheTransientEndsWhenItsFreeResponseStaysBelowOnePercent) {
  const Circuit cases[] = {
      {"complex roots, a free period of 240 ms", "0.01", "1e-4", "20.99", "100", "100", "30"},
      {"complex roots, a free period of 0.8 s", "0.01", "1e-4", "20.999", "100", "100", "30"},
      {"complex roots, a free period of 2.4 s", "0.01", "1e-4", "20.9999", "100", "100", "30"},
      {"critical damping stored as complex roots", "0.01", "1e-4", "21", "100", "100", "30"},
      {"near-equal real roots", "0.01", "1e-4", "21.0001", "100", "100", "30"},
      {"real roots 5 apart", "0.01", "1e-4", "21.01", "100", "100", "30"},
      {"critical damping at a zero of the source", "0.01", "1e-4", "21", "100", "100", "0"},
      {"the real roots example", "0.01", "0.001", "10", "10", "100", "30"},
      {"the complex roots example", "0.1", "0.0001", "10", "100", "100", "30"},
      {"near-equal roots whose terms cancel", "1", "0.01105", "23.3", "23.3", "100", "30"},
  };
  for (const Circuit& c : cases) {
    Solved s;
    ASSERT_TRUE(solve(c, s)) << c.name;
    const double settling = s.scales.settling;
    ASSERT_TRUE(settling > 0 && std::isfinite(settling)) << c.name;
    const double expected = independentDuration(c, 2 * settling);
    EXPECT_NEAR(settling, expected, 1e-3 * expected) << c.name;
  }
}

// The caption's words of each window's layout, its lines joined again, each no-break space
// as a space.
std::string captionOf(const Solved& s) {
  const std::vector<WindowSamples> samples = graphSamples(s);
  const GraphLayout layout = layOutGraph(s.state, s.roots, samples, s.scales.settling);
  std::string caption;
  for (const std::string& line : layout.captionLines)
    caption += (caption.empty() ? "" : " ") + line;
  for (std::size_t at; (at = caption.find("\u00A0")) != std::string::npos;) {
    caption.replace(at, 2, " ");
  }
  return caption;
}

// The caption gives the duration whether or not the drawing reaches it, time constants as a
// person reads them, and a free period only as the period of oscillations that happen.
TEST(GraphWindows, TheCaptionSaysHowLongTheTransientLastsInUnitsAPersonReads) {
  const struct {
    Circuit circuit;
    std::vector<std::string> words, notWords;
  } cases[] = {
      {{"critical damping stored as complex roots", "0.01", "1e-4", "21", "100", "100", "30"},
       {"длится 7,66 мс", "конец отмечен", "2π/wfree = 2,5537 ч — больше длительности процесса",
        "не успев совершить и одного колебания"},
       {"период свободных колебаний", " кс"}},
      {{"a free period of 240 ms", "0.01", "1e-4", "20.99", "100", "100", "30"},
       {"длится 7,66 мс", "2π/wfree = 240,43 мс — больше длительности процесса"},
       {"период свободных колебаний"}},
      {{"the complex roots example", "0.1", "0.0001", "10", "100", "100", "30"},
       {"период свободных колебаний 2π/wfree = 21,856 мс", "конец отмечен"},
       {"больше длительности"}},
      {{"the real roots example", "0.01", "0.001", "10", "10", "100", "30"},
       {"Наибольшие по модулю значения за весь процесс: i1 = −9,84 А при t = 13,2 мс, "
        "i2 = 2,79 А при t = 19,2 мс"},
       {"установившегося"}},
      {{"slow and fast roots", "0.1", "1e-3", "1000", "1000", "100", "30"},
       {"i2 = 25,0 мА при t = 0",
        "i1 = 99,9 мА и i3 = 99,8 мА — на уровне амплитуд "
        "установившегося режима"},
       {}},
      {{"a process of 12.8 hours", "100", "1", "1e4", "1e4", "100", "30"},
       {"длится 12,8 ч", "показаны первые 50 с", "τ1 = 1/|P1| = 2,7778 ч",
        "τ2 = 1/|P2| = 20,000 мс", "Наибольшие по модулю значения за показанное время"},
       {"конец отмечен", " кс"}},
      {{"a ringing too long for the table", "1e-6", "1e-9", "0.001", "1e7", "100", "30"},
       {"длится 8,37 мс", "показаны первые 500 мкс"},
       {"конец отмечен"}},
  };
  for (const auto& c : cases) {
    Solved s;
    ASSERT_TRUE(solve(c.circuit, s)) << c.circuit.name;
    const std::string caption = captionOf(s);
    for (const std::string& words : c.words) {
      EXPECT_NE(caption.find(words), std::string::npos)
          << c.circuit.name << ": no «" << words << "» in: " << caption;
    }
    for (const std::string& words : c.notWords) {
      EXPECT_EQ(caption.find(words), std::string::npos)
          << c.circuit.name << ": «" << words << "» in: " << caption;
    }
  }
}

// Each quantity's peak over the whole course as drawn against a fine evaluation of its own:
// the greatest magnitude within a part in 10^4, a value that the function takes at the moment
// named, and the steady amplitude named only where the transient brings less than half a
// per cent beyond it.
TEST(GraphWindows, ThePeaksAreTheGreatestMagnitudesOfTheCurves) {
  const char* circuits[] = {
      "the real roots example",
      "the complex roots example",
      "slow and fast roots",
      "a band a little above its curve",
      "a slow ringing beside 50 source periods",
      "a resonance: ul in opposite phase to uc",
      "critical damping stored as complex roots",
      "ringing of 45 periods",
      "a spike of 6 A",
      "a course of 300 ms",
  };
  for (const char* name : circuits) {
    const Circuit* circuit = circuitNamed(name);
    ASSERT_NE(circuit, nullptr) << name;
    Solved s;
    ASSERT_TRUE(solve(*circuit, s)) << name;
    const double span = s.windows.back().span.seconds();
    for (const Quantity q : QUANTITIES) {
      if (q == Quantity::E) continue;
      const TimeFunction& f = s.functions[q];
      const std::optional<Peak> found = peakOf(f, span);
      ASSERT_TRUE(found) << name << ", " << nameOf(q);
      const Peak& peak = *found;
      // In pieces, each within the fine evaluation's points.
      long double greatest = 0;
      constexpr int PIECES = 50;
      for (int k = 0; k < PIECES; ++k) {
        const double a = span * k / PIECES, b = span * (k + 1) / PIECES;
        const FineRange r = fineRange(f, a, b, 1e-5L * (std::fabs(f.forced.Xm) + 1e-30L));
        greatest = std::max({greatest, std::fabs(r.low), std::fabs(r.high)});
      }
      // At t = 0 the quantities that start from zero are zero, which the sum of the terms only
      // comes near.
      const long double taken = peak.t == 0 && f.startsAtZero ? 0 : valueAt(f, peak.t);
      EXPECT_NEAR(static_cast<double>(taken), peak.value, 1e-9 * std::fabs(peak.value))
          << name << ", " << nameOf(q) << ": the value at the moment named";
      EXPECT_NEAR(std::fabs(peak.value), static_cast<double>(greatest),
                  2e-4 * static_cast<double>(greatest))
          << name << ", " << nameOf(q);
      const long double excess = greatest / std::fabs(f.forced.Xm) - 1;
      if (std::fabs(excess - 0.005L) > 1e-4L) {
        EXPECT_EQ(peak.steady, excess <= 0.005L) << name << ", " << nameOf(q) << ": " << excess;
      }
    }
  }
}

// A free oscillation is seen as a wave at least once: in a window that does not draw it as a
// band, at twenty points or more to its period.
TEST(GraphWindows, EveryFreeOscillationIsDrawnAsAWaveSomewhere) {
  for (const Circuit& c : CIRCUITS) {
    Solved s;
    ASSERT_TRUE(solve(c, s)) << c.name;
    if (s.roots != RootKind::Complex) continue;
    const double period = 2 * std::numbers::pi / s.state.wfree.toDouble();
    double mostPerPeriod = 0;
    for (const TimeWindow& window : s.windows) {
      if (window.freeAsEnvelope) continue;
      const WindowSamples samples =
          sampleWindow(s.functions, window, FULL_WIDTH_COLUMNS / s.windows.size());
      const double perPeriod =
          static_cast<double>(samples.time.size()) * period / window.span.seconds();
      mostPerPeriod = std::max(mostPerPeriod, perPeriod);
    }
    EXPECT_GE(mostPerPeriod, 20) << c.name << ": the free period is " << period << " s";
  }
}

// Where the start draws the source as a band beside a slow free oscillation, the band's edges
// rise and fall once a free period, by many pixels: the free wave is read off them, not buried
// under the source's crests, which a band tracing the waveform would show fifty times.
TEST(GraphWindows, ABandOfTheSourceCarriesASlowFreeWave) {
  const Circuit* circuit = circuitNamed("a slow ringing beside 50 source periods");
  ASSERT_NE(circuit, nullptr);
  Solved s;
  ASSERT_TRUE(solve(*circuit, s));
  ASSERT_EQ(s.windows.size(), 2u);
  const TimeWindow& start = s.windows.front();
  ASSERT_TRUE(start.sourceAsEnvelope && !start.freeAsEnvelope);
  const double freePeriods =
      start.span.seconds() * s.state.wfree.toDouble() / (2 * std::numbers::pi);
  const WindowSamples samples =
      sampleWindow(s.functions, start, FULL_WIDTH_COLUMNS / s.windows.size());
  for (const Quantity q : {Quantity::I1, Quantity::Uc}) {
    const std::vector<double>& edge = samples.curves[q].total.high;
    const auto [least, greatest] = std::minmax_element(edge.begin(), edge.end());
    const std::vector<double>& low = samples.curves[q].total.low;
    const double range = *greatest - *std::min_element(low.begin(), low.end());
    // Turns of the edge by more than three pixels of a panel of 150.
    const double pixels3 = 3 * range / 150;
    int crests = 0;
    bool rising = true;
    double turn = edge.front();
    for (const double x : edge) {
      if (rising ? x > turn : x < turn) turn = x;
      if (rising && x < turn - pixels3) {
        ++crests;
        rising = false;
        turn = x;
      } else if (!rising && x > turn + pixels3) {
        rising = true;
        turn = x;
      }
    }
    EXPECT_GE(*greatest - *least, 0.05 * range) << nameOf(q) << ": the edge hardly moves";
    EXPECT_GE(crests, std::floor(freePeriods) - 1) << nameOf(q);
    EXPECT_LE(crests, std::ceil(freePeriods) + 1) << nameOf(q);
  }
}

// The whole course's panel whose rest a spike at the start would flatten is scaled to the rest,
// the spike cut and named with its peak; the start's window shows it whole. No other panel is
// cut.
TEST(GraphWindows, AShortSpikeIsCutInTheWholeCourseAndDrawnWholeAtTheStart) {
  using enum Quantity;
  const struct {
    const char* circuit;
    std::vector<Quantity> cut;
    const char* words;  // of the caption, with the peaks
  } cases[] = {
      {"a spike of 6 A",
       {I1, I2, Ul},
       "всплески i1 до −6,10\u00A0А, i2 до −6,10\u00A0А и ul до −4,57\u00A0В срезаны"},
      {"a spike of ul and of i2 with it",
       {I2, Ul},
       "всплески i2 до 12,5\u00A0мА и ul до 701\u00A0мВ срезаны"},
      {"slow and fast roots", {}, ""},
      {"a thousand source periods", {}, ""},
      {"ringing at 5 MHz", {}, ""},
  };
  for (const auto& c : cases) {
    const Circuit* circuit = circuitNamed(c.circuit);
    ASSERT_NE(circuit, nullptr) << c.circuit;
    Solved s;
    ASSERT_TRUE(solve(*circuit, s)) << c.circuit;
    const std::vector<WindowSamples> samples = graphSamples(s);
    const GraphLayout layout = layOutGraph(s.state, s.roots, samples, s.scales.settling);
    std::vector<Quantity> cut;
    for (std::size_t j = 0; j < layout.panels.size(); ++j) {
      EXPECT_TRUE(layout.columns.front().cut[j].empty() || layout.columns.size() == 1)
          << c.circuit << ": the start is never cut";
      for (const CutSpike& spike : layout.columns.back().cut[j]) {
        cut.push_back(spike.quantity);
        // Beyond the whole course's scale by far, within the start's.
        const AxisScale& whole = layout.columns.back().values[j];
        const AxisScale& start = layout.columns.front().values[j];
        EXPECT_TRUE(spike.peak > whole.high || spike.peak < whole.low) << c.circuit;
        EXPECT_LT(whole.high - whole.low, 0.2 * std::fabs(spike.peak)) << c.circuit;
        EXPECT_TRUE(spike.peak >= start.low && spike.peak <= start.high)
            << c.circuit << ": " << nameOf(spike.quantity) << "'s peak " << spike.peak
            << " beyond the start's scale";
      }
    }
    std::sort(cut.begin(), cut.end());
    EXPECT_EQ(cut, c.cut) << c.circuit;
    std::string caption;
    for (const std::string& line : layout.captionLines) caption += line + " ";
    if (c.cut.empty()) {
      EXPECT_EQ(caption.find("срезан"), std::string::npos) << c.circuit << ": " << caption;
    } else {
      EXPECT_NE(caption.find(c.words), std::string::npos) << c.circuit << ": " << caption;
    }
  }
}

// A forced part far beyond the start's scale, which its curves alone set, would cross the
// panel in steep stripes: it is left out there and named in the caption with its extreme; one
// near the scale is drawn, clipped at its crests.
TEST(GraphWindows, AForcedPartFarBeyondTheStartsScaleIsLeftOut) {
  using enum Quantity;
  const struct {
    const char* circuit;
    std::vector<Quantity> omitted;
    const char* words;
  } cases[] = {
      {"a resonance: ul in opposite phase to uc",
       {I1, I2, I3, Uc, Ul},
       "В окне «Начало процесса» принуждённые составляющие i1 (до 910 А), i3 (до 910 А), i2 (до "
       "−286 мА), uc (до 28,6 кВ) и ul (до 28,6 кВ) не показаны"},
      {"a band a little above its curve", {}, ""},
      {"slow and fast roots",
       {Uc},
       "В окне «Начало процесса» принуждённая составляющая uc (до −280 мВ) не показана"},
      {"a slow ringing beside 50 source periods", {}, ""},
  };
  for (const auto& c : cases) {
    const Circuit* circuit = circuitNamed(c.circuit);
    ASSERT_NE(circuit, nullptr) << c.circuit;
    Solved s;
    ASSERT_TRUE(solve(*circuit, s)) << c.circuit;
    ASSERT_EQ(s.windows.size(), 2u) << c.circuit;
    const std::vector<WindowSamples> samples = graphSamples(s);
    const GraphLayout layout = layOutGraph(s.state, s.roots, samples, s.scales.settling);
    std::vector<Quantity> omitted;
    for (std::size_t j = 0; j < layout.panels.size(); ++j) {
      EXPECT_TRUE(layout.columns.back().forcedOmitted[j].empty())
          << c.circuit << ": the whole course's scale holds its forced parts";
      const AxisScale& axis = layout.columns.front().values[j];
      for (const Quantity q : layout.panels[j].quantities) {
        const auto& list = layout.columns.front().forcedOmitted[j];
        const bool left = std::find(list.begin(), list.end(), q) != list.end();
        if (left) omitted.push_back(q);
        // Beyond the scale by more than its range, or not left out.
        const Trace& forced = samples.front().curves[q].forced;
        const double high = *std::max_element(forced.high.begin(), forced.high.end());
        const double low = *std::min_element(forced.low.begin(), forced.low.end());
        const double beyond = std::max(high - axis.high, axis.low - low);
        if (q != E) {
          EXPECT_EQ(left, beyond > axis.high - axis.low) << c.circuit << ", " << nameOf(q);
        }
      }
    }
    std::sort(omitted.begin(), omitted.end());
    EXPECT_EQ(omitted, c.omitted) << c.circuit;
    std::string caption;
    for (const std::string& line : layout.captionLines) caption += line + " ";
    if (c.omitted.empty()) {
      EXPECT_EQ(caption.find("не показан"), std::string::npos) << c.circuit << ": " << caption;
    } else {
      for (std::size_t at; (at = caption.find("\u00A0")) != std::string::npos;) {
        caption.replace(at, 2, " ");
      }
      EXPECT_NE(caption.find(c.words), std::string::npos) << c.circuit << ": " << caption;
    }
  }
}

// A curve that lies on an earlier one of its panel throughout a window, their strokes
// overlapping (within 2.2 units of the picture), is named in the legend as lying on it, with the
// window when only one of two has it so; a band that two curves sweep in opposite phases is
// named as the band, not as the curve.
TEST(GraphWindows, ACurveOnAnotherIsNamedInTheLegend) {
  // i1 rises to 1, i2 to 0.5, and i3 to 1 + `apart`: a panel of 150 units over about 1.1.
  const auto lines = [](double apart, double span) {
    WindowSamples w;
    w.window.span = {static_cast<std::int64_t>(span), 0};
    w.span = span;
    w.time = {0, span};
    for (const Quantity q : QUANTITIES) {
      const double end = q == Quantity::I1   ? 1
                         : q == Quantity::I2 ? 0.5
                         : q == Quantity::I3 ? 1 + apart
                                             : 100;
      w.curves[q].total = {{0, end}, {0, end}};
      w.curves[q].forced = {{0, 0}, {0, 0}};
    }
    return w;
  };
  // Bands of ±1 (i2's of ±0.5), i3's `apart` wider; i3 in the same phase as i1 or the opposite.
  const auto bands = [](double apart, bool opposite) {
    WindowSamples w;
    w.window = {{2, 0}, true, false};
    w.span = 2;
    w.time = {0.5, 1.5};
    w.reach = {{0, 1}, {1, 2}};
    for (const Quantity q : QUANTITIES) {
      const double size = q == Quantity::I1   ? 1
                          : q == Quantity::I2 ? 0.5
                          : q == Quantity::I3 ? 1 + apart
                                              : 100;
      w.curves[q].total = {{-size, -size}, {size, size}};
      w.curves[q].forced = {{-size, -size}, {size, size}};
      const double sign = q == Quantity::I3 && opposite ? -1 : 1;
      w.curves[q].middle = {0.6 * size * sign, -0.3 * size * sign};
    }
    return w;
  };
  const struct {
    const char* reason;
    std::vector<WindowSamples> windows;
    const char* i3;  // its legend
  } cases[] = {
      {"a third of a pixel apart", {lines(0.0025, 1)}, "i3 — ток в L (совпадает с i1)"},
      {"two pixels apart, the strokes overlapping",
       {lines(0.0147, 1)},
       "i3 — ток в L (совпадает с i1)"},
      {"three pixels apart", {lines(0.022, 1)}, "i3 — ток в L"},
      {"on it in the whole course only",
       {lines(0.022, 1), lines(0.0025, 2)},
       "i3 — ток в L (в окне «Весь процесс» совпадает с i1)"},
      {"on it in both", {lines(0.0025, 1), lines(0.0025, 2)}, "i3 — ток в L (совпадает с i1)"},
      {"one band in one phase", {bands(0.003, false)}, "i3 — ток в L (совпадает с i1)"},
      {"one band in opposite phases",
       {bands(0.003, true)},
       "i3 — ток в L (полоса i3 совпадает с полосой i1)"},
      {"on it at the start, its band only in the whole course",
       {lines(0.0025, 1), bands(0.003, true)},
       "i3 — ток в L (в окне «Начало процесса» совпадает с i1; в окне «Весь процесс» полоса i3 "
       "совпадает с полосой i1)"},
      {"bands apart", {bands(0.06, false)}, "i3 — ток в L"},
  };
  for (const auto& c : cases) {
    const GraphLayout layout = layOutGraph(CircuitState{}, RootKind::Real, c.windows, 0);
    std::string i3, i2;
    for (const auto& line : layout.legendLines) {
      for (const LegendEntry& entry : line) {
        if (entry.quantity == Quantity::I3) i3 = entry.text;
        if (entry.quantity == Quantity::I2) i2 = entry.text;
      }
    }
    EXPECT_EQ(i3, c.i3) << c.reason;
    EXPECT_EQ(i2, "i2 — ток в R2") << c.reason << ": half of i1 lies on nothing";
  }
}

// The same on circuits: a dashed i2 within 2 units of the solid i1, which a print in grey loses;
// ul about -uc, whose bands coincide and whose curves do not.
TEST(GraphWindows, TheLegendNamesCurvesThatHideOthersOnCircuits) {
  using enum Quantity;
  const struct {
    const char* circuit;
    Quantity quantity;
    const char* legend;
  } cases[] = {
      {"a band a little above its curve", I2, "i2 — ток в R2 (совпадает с i1)"},
      {"a band a little above its curve", I3, "i3 — ток в L"},
      {"a resonance: ul in opposite phase to uc", Ul,
       "ul — напряжение на L и R2 (в окне «Весь процесс» полоса ul совпадает с полосой uc)"},
      {"a resonance: ul in opposite phase to uc", I3, "i3 — ток в L (совпадает с i1)"},
      {"a free part beside a slow source band", I3,
       "i3 — ток в L (в окне «Весь процесс» полоса i3 совпадает с полосой i1)"},
  };
  for (const auto& c : cases) {
    const Circuit* circuit = circuitNamed(c.circuit);
    ASSERT_NE(circuit, nullptr) << c.circuit;
    Solved s;
    ASSERT_TRUE(solve(*circuit, s)) << c.circuit;
    const std::vector<WindowSamples> samples = graphSamples(s);
    const GraphLayout layout = layOutGraph(s.state, s.roots, samples, s.scales.settling);
    std::string legend;
    for (const auto& line : layout.legendLines) {
      for (const LegendEntry& entry : line) {
        if (entry.quantity == c.quantity) legend = entry.text;
      }
    }
    EXPECT_EQ(legend, c.legend) << c.circuit;
  }
}

// Every window's time axis runs from 0 to the window's end, both labelled ticks, in at least
// two intervals.
TEST(GraphWindows, EveryWindowEndsOnALabelledTick) {
  for (const Circuit& c : CIRCUITS) {
    Solved s;
    ASSERT_TRUE(solve(c, s)) << c.name;
    const std::vector<WindowSamples> samples = graphSamples(s);
    const GraphLayout layout = layOutGraph(s.state, s.roots, samples, s.scales.settling);
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
      const AxisScale& time = layout.columns[i].time;
      const std::vector<double> ticks = time.ticks();
      ASSERT_GE(ticks.size(), 3u) << c.name << ", window " << i;
      EXPECT_EQ(ticks.front(), 0) << c.name << ", window " << i;
      EXPECT_EQ(ticks.back(), s.windows[i].span.seconds())
          << c.name << ", window " << i << ": the last tick " << time.label(ticks.back()) << " "
          << time.unit("с");
    }
  }
}

}  // namespace
}  // namespace toe
