// The stretches of time that the graph shows: the whole course of the transient, and, when its
// start is too quick to be seen in that, or its free oscillation is seen there only as a band,
// the start alone beside it.
#pragma once

#include <vector>

#include "waveforms/decimal_time.h"
#include "waveforms/time_scales.h"

namespace toe {

// A window shows its oscillations as lines up to this many periods of each; beyond, as the
// band between their least and greatest values.
inline constexpr double MOST_PERIODS_AS_LINES = 20;
// The start gets a window of its own when the whole span is more than this many times its
// course, or more than this many periods of the source.
inline constexpr double START_WINDOW_RATIO = 20;
// The start's window is at most two periods of the source, unless the free oscillation needs
// more to show its first periods.
inline constexpr DecimalTime LONGEST_START{4, -2};  // 40 ms

// Which oscillations a window shows by their envelopes: the source's forced sinusoid, and the
// free oscillation of complex roots.
struct TimeWindow {
  DecimalTime span;  // from t = 0
  bool sourceAsEnvelope = false, freeAsEnvelope = false;

  bool envelopes() const { return sourceAsEnvelope || freeAsEnvelope; }
};

// The whole span, and first, when it is needed, the start: the course of the quickest part
// rounded up to a span that an axis ends on, at most LONGEST_START; or, when the whole span
// shows the free oscillation as a band, its first PERIODS_OF_A_COURSE periods, as lines.
std::vector<TimeWindow> chooseWindows(const TimeScales& scales, DecimalTime span);

}  // namespace toe
