// A window's curves as the graph draws them: through samples where every oscillation in the
// window is slow enough to be drawn as a line, and as the least and greatest value around each
// column of the picture where one is not, so that a fast oscillation shows as the band it
// sweeps and is never aliased. A band is the oscillation's envelope: each column's edges lie
// between the curve's extremes over the column itself and those over at least one period of
// the slowest oscillation drawn as a band around it, so that a column narrower than a period
// neither traces the waveform nor misses a crest; within those bounds the edges are drawn as
// straight as they can be, so that a decaying oscillation's band narrows without stairs.
#pragma once

#include <cstddef>
#include <vector>

#include "waveforms/detail/time_windows.h"
#include "waveforms/quantity.h"
#include "waveforms/time_functions.h"

namespace toe {

// The values of one curve at the window's points: equal low and high at a sample, the least
// and the greatest within a column.
struct Trace {
  std::vector<double> low, high;
};

struct CurveTraces {
  Trace total, forced;
  // Envelopes: the curve's own value at each column's middle, which its band does not tell; two
  // curves may sweep one band in opposite phases.
  std::vector<double> middle;
};

// A stretch of time, s.
struct Stretch {
  double from = 0, to = 0;
};

struct WindowSamples {
  TimeWindow window;
  double span = 0;           // s
  std::vector<double> time;  // s: the samples, or the middles of the columns
  // Envelopes: the stretch of time beyond whose extremes each column's band never goes, within
  // the window.
  std::vector<Stretch> reach;
  PerQuantity<CurveTraces> curves;

  // Whether every value is within LARGEST_SHOWN.
  bool allShown() const;
};

// Lines: samples at twice the columns' number, ends included. Envelopes: each curve's edges,
// its free and forced parts together, between its range over the column and its range over the
// column's reach: the column, widened about its middle to the period of the slowest
// oscillation drawn as a band, and moved within the window at its ends. The forced parts'
// bands are their ranges over the reach.
WindowSamples sampleWindow(const PerQuantity<TimeFunction>& functions, const TimeWindow& window,
                           std::size_t columns);

}  // namespace toe
