/*
 * Decides from the time scales which windows the graph has and which oscillations each shows as
 * bands. The whole course goes last, after the start's window if there is one, and the grouping
 * into panels relies on that order.
 */
#include "waveforms/detail/time_windows.h"

#include <algorithm>

#include "waveforms/nice_scale.h"

namespace toe {
namespace {

bool asEnvelope(const Oscillation& o, double span) {
  // An oscillation counts only while it lasts: a 1 ms period lasting 15 ms makes 15 periods even
  // in a 1 s window, so it stays a line.
  return std::min(span, o.lasts) > MOST_PERIODS_AS_LINES * o.period;
}

TimeWindow windowOf(const TimeScales& scales, DecimalTime span) {
  const double seconds = span.seconds();
  const std::vector<Oscillation>& o = scales.oscillations;
  return {span, asEnvelope(o.front(), seconds), o.size() > 1 && asEnvelope(o.back(), seconds)};
}

}  // namespace

std::vector<TimeWindow> chooseWindows(const TimeScales& scales, DecimalTime span) {
  const double whole = span.seconds();
  const TimeWindow wholeWindow = windowOf(scales, span);
  std::vector<TimeWindow> windows;
  if (wholeWindow.freeAsEnvelope) {
    // A band shows how the free oscillation dies out, but not its shape, period or phase.
    const double firstPeriods = PERIODS_OF_A_COURSE * scales.oscillations.back().period;
    // A free band implies a second oscillation, so back() is the free one here.
    windows.push_back(windowOf(scales, axisSpanAtOrAbove(firstPeriods)));
  } else {
    const double start = std::min(scales.quickestCourse, LONGEST_START.seconds());
    if (whole > START_WINDOW_RATIO * start || whole > START_WINDOW_RATIO * SOURCE_PERIOD) {
      const bool quick = scales.quickestCourse < LONGEST_START.seconds();
      windows.push_back(windowOf(scales, quick ? axisSpanAtOrAbove(start) : LONGEST_START));
    }
  }
  windows.push_back(wholeWindow);
  return windows;
}

}  // namespace toe
