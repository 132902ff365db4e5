// A window's curves as the graph draws them: through samples where every oscillation in the
// window is slow enough to be drawn as a line, and as the least and greatest value within each
// column of the picture where one is not, so that a fast oscillation shows as the band it
// sweeps and is never aliased.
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
};

struct WindowSamples {
  TimeWindow window;
  double span = 0;           // s
  std::vector<double> time;  // s: the samples, or the middles of the columns
  PerQuantity<CurveTraces> curves;

  // Whether every value is within LARGEST_SHOWN.
  bool allShown() const;
};

// Lines: samples at twice the columns' number, ends included. Envelopes: the range of each
// curve within each of the columns, its free and forced parts together.
WindowSamples sampleWindow(const PerQuantity<TimeFunction>& functions, const TimeWindow& window,
                           std::size_t columns);

}  // namespace toe
