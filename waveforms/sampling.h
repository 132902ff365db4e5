// Where the transient is sampled: from the moment of switching until the free response has
// died out, finely enough that no curve is aliased, and the same samples for the graph and
// the table.
#pragma once

#include <cstddef>
#include <vector>

#include "waveforms/quantity.h"
#include "waveforms/time_functions.h"

namespace toe {

// The rules of the sampling.
inline constexpr double SETTLED_FRACTION = 0.01;  // of the free response's size at t = 0
inline constexpr double LOG_SETTLED_FRACTION = -0x1.26bb1bbb55515p+2;  // its natural logarithm
inline constexpr double FEWEST_PERIODS = 2;  // of the source, whatever the free response
inline constexpr double MOST_PERIODS = 1000;
inline constexpr double SAMPLES_PER_PERIOD = 40;  // of the fastest oscillation
// The span is divided into a whole number of thousands of steps, so that a span of round
// milliseconds has a round step too.
inline constexpr std::size_t INTERVALS_ROUNDED_TO = 1000;
inline constexpr std::size_t FEWEST_SAMPLES = INTERVALS_ROUNDED_TO + 1;
inline constexpr std::size_t MOST_SAMPLES = 100 * INTERVALS_ROUNDED_TO + 1;
// The time axis is divided into about this many parts, and the span ends on one of them.
inline constexpr int TIME_AXIS_INTERVALS = 8;

// Equally spaced samples from t = 0 to t = span, both included.
struct SampleGrid {
  double span = 0;  // s
  std::size_t count = 0;

  double timeAt(std::size_t k) const {
    return span * static_cast<double>(k) / static_cast<double>(count - 1);
  }
};

// The span runs until each free response has fallen below SETTLED_FRACTION of its size at
// t = 0, rounded up to a tick of the time axis, from FEWEST_PERIODS to MOST_PERIODS periods of
// the source. The count gives SAMPLES_PER_PERIOD samples to each period of the fastest
// oscillation, the source's or the free one's, and at least FEWEST_SAMPLES. Beyond
// MOST_SAMPLES the span is cut short instead, down to FEWEST_PERIODS; only an oscillation that
// fast in itself gets fewer samples to a period.
SampleGrid chooseSampleGrid(const PerQuantity<TimeFunction>& functions);

struct CurveSamples {
  std::vector<double> total, forced;
};

struct TransientSamples {
  std::vector<double> time;  // s
  PerQuantity<CurveSamples> curves;
};

TransientSamples sampleTransient(const PerQuantity<TimeFunction>& functions,
                                 const SampleGrid& grid);

}  // namespace toe
