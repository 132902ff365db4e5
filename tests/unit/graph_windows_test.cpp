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
#include "waveforms/detail/graph.h"
#include "waveforms/detail/graph_layout.h"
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

// A window as the graph samples it, and each quantity's fine range over each of its pieces: its
// columns when it draws bands, the stretches between its samples when it draws lines; the
// forced parts' too. With each piece, a pixel of any panel that shows it unclipped at least: a
// 150th of the curve's range from that piece on, or from a twentieth of the window on, before
// which a spike may be cut; a rough look bounds that range from below.
struct FineWindow {
  WindowSamples samples;
  std::vector<double> starts;  // of the pieces, and the window's end
  std::vector<PerQuantity<FineRange>> total, forced;
  std::vector<PerQuantity<long double>> pixel;
};

FineWindow fineWindow(const Solved& s, const TimeWindow& window) {
  FineWindow fine;
  fine.samples = sampleWindow(s.functions, window, FULL_WIDTH_COLUMNS / s.windows.size());
  const double span = window.span.seconds();
  if (window.envelopes()) {
    const double n = static_cast<double>(fine.samples.time.size());
    for (double k = 0; k <= n; ++k) fine.starts.push_back(span * k / n);
  } else {
    fine.starts = fine.samples.time;
  }
  const std::size_t pieces = fine.starts.size() - 1;
  fine.total.resize(pieces);
  fine.forced.resize(pieces);
  fine.pixel.resize(pieces);
  for (const Quantity q : QUANTITIES) {
    const TimeFunction& f = s.functions[q];
    const TimeFunction forced{AperiodicResponse{}, f.forced};
    FineRange rest = sampledRange(f, fine.starts[pieces - 1], span, 20);
    for (std::size_t k = pieces; k-- > 0;) {
      const FineRange rough = sampledRange(f, fine.starts[k], fine.starts[k + 1], 20);
      rest = {std::min(rest.low, rough.low), std::max(rest.high, rough.high)};
      fine.pixel[k][q] = (rest.high - rest.low) / 150;
    }
    for (std::size_t k = pieces; k-- > pieces / 20;) fine.pixel[k][q] = fine.pixel[pieces / 20][q];
    for (std::size_t k = 0; k < pieces; ++k) {
      const long double accuracy = std::max(fine.pixel[k][q], 1e-15L * std::fabs(rest.high)) / 40;
      fine.total[k][q] = fineRange(f, fine.starts[k], fine.starts[k + 1], accuracy);
      fine.forced[k][q] = fineRange(forced, fine.starts[k], fine.starts[k + 1], accuracy);
    }
  }
  return fine;
}

TEST(GraphWindows, EveryBandIsItsCurvesLeastAndGreatestValueInItsColumn) {
  for (const Circuit& c : CIRCUITS) {
    Solved s;
    ASSERT_TRUE(solve(c, s)) << c.name;
    for (const TimeWindow& window : s.windows) {
      if (!window.envelopes()) continue;
      const FineWindow fine = fineWindow(s, window);
      for (const Quantity q : QUANTITIES) {
        const Trace& trace = fine.samples.curves[q].total;
        int failures = 0;
        for (std::size_t k = 0; k < fine.total.size() && failures < 3; ++k) {
          const FineRange& curve = fine.total[k][q];
          // A quarter of a pixel, and the rounding of the doubles for a curve all but flat.
          const long double tolerance =
              fine.pixel[k][q] / 4 + 1e-12L * std::max(std::fabs(curve.low), std::fabs(curve.high));
          if (std::fabs(trace.high[k] - curve.high) > tolerance ||
              std::fabs(trace.low[k] - curve.low) > tolerance) {
            ++failures;
            ADD_FAILURE() << c.name << ", " << nameOf(q) << ", window of " << window.span.seconds()
                          << " s, column " << k << ": the band " << trace.low[k] << " to "
                          << trace.high[k] << ", the curve " << static_cast<double>(curve.low)
                          << " to " << static_cast<double>(curve.high) << " (a pixel at least "
                          << static_cast<double>(fine.pixel[k][q]) << ")";
          }
        }
      }
    }
  }
}

// A panel's scale spans its curves as drawn, from where it is scaled on, with 5% headroom on
// either side: without it, within a pixel of the curves' true least and greatest values.
TEST(GraphWindows, EveryAxisSpansItsCurvesWithinAPixel) {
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
    const auto circuit =
        std::find_if(std::begin(CIRCUITS), std::end(CIRCUITS),
                     [&](const Circuit& x) { return x.name == std::string(c.circuit); });
    ASSERT_NE(circuit, std::end(CIRCUITS)) << c.circuit;
    Solved s;
    ASSERT_TRUE(solve(*circuit, s)) << c.circuit;
    std::vector<WindowSamples> samples;
    for (const TimeWindow& window : s.windows) {
      samples.push_back(sampleWindow(s.functions, window, FULL_WIDTH_COLUMNS / s.windows.size()));
    }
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

// A curve that lies within a pixel of an earlier one of its panel throughout a window is named
// in the legend as lying on it, with the window when only one of two has it so.
TEST(GraphWindows, ACurveOnAnotherIsNamedInTheLegend) {
  // i1 rises to 1, i2 to 0.5, and i3 to 1 + `apart`: a panel of 150 units over about 1.1.
  const auto window = [](double apart, double span) {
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
  const struct {
    const char* reason;
    std::vector<WindowSamples> windows;
    const char* i3;  // its legend
  } cases[] = {
      {"a third of a pixel apart", {window(0.0025, 1)}, "i3 — ток в L (совпадает с i1)"},
      {"three pixels apart", {window(0.022, 1)}, "i3 — ток в L"},
      {"on it in the whole course only",
       {window(0.022, 1), window(0.0025, 2)},
       "i3 — ток в L (в окне «Весь процесс» совпадает с i1)"},
      {"on it in both", {window(0.0025, 1), window(0.0025, 2)}, "i3 — ток в L (совпадает с i1)"},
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

// Every window's time axis runs from 0 to the window's end, both labelled ticks, in at least
// two intervals.
TEST(GraphWindows, EveryWindowEndsOnALabelledTick) {
  for (const Circuit& c : CIRCUITS) {
    Solved s;
    ASSERT_TRUE(solve(c, s)) << c.name;
    std::vector<WindowSamples> samples;
    for (const TimeWindow& window : s.windows) {
      samples.push_back(sampleWindow(s.functions, window, FULL_WIDTH_COLUMNS / s.windows.size()));
    }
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
