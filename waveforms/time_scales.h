// How long the transient lasts and how quick its parts are, read off its time functions: the
// facts from which the table's steps and the graph's windows are chosen.
#pragma once

#include <limits>
#include <numbers>
#include <vector>

#include "waveforms/time_functions.h"

namespace toe {

inline constexpr double NEVER = std::numeric_limits<double>::infinity();
inline constexpr double SOURCE_PERIOD = 2 * std::numbers::pi / SOURCE_OMEGA;  // s

// A free part has settled once it stays below this part of its peak value for good: of its
// largest magnitude at any time, from the function itself (an oscillation settles after its
// last crest above the level, not at its sine's passing zero, nor where its envelope falls,
// which near critical damping is far above it). Its peak, not the sum of its terms' sizes,
// which is far more where terms of near-equal roots cancel.
inline constexpr double SETTLED_FRACTION = 0.01;
inline constexpr double LOG_SETTLED_FRACTION = -0x1.26bb1bbb55515p+2;  // its natural logarithm
// A term of a time function is part of the picture from this part of the function's largest
// term (coefficient or amplitude) on.
inline constexpr double SIGNIFICANT_FRACTION = 0.01;
// The course of an exponential is five of its time constants; of an oscillation, five periods.
inline constexpr double TIME_CONSTANTS_OF_A_COURSE = 5;
inline constexpr double PERIODS_OF_A_COURSE = 5;

// An oscillation of the transient: the source's, or the free one of complex roots, which lasts
// until it is below SETTLED_FRACTION of its start and of the forced amplitude in every time
// function: an oscillation that starts far above the forced part is still plain beside it at
// 1% of its start.
struct Oscillation {
  double period = 0;     // s
  double lasts = NEVER;  // s
};

// An exponential that matters: e^(rate*t), for the coefficient of some time function at least
// SIGNIFICANT_FRACTION of that function's largest term.
struct ExponentialCourse {
  double timeConstant = 0;  // s, 1/|rate|
  bool grows = false;
};

struct TimeScales {
  // When every free part has settled: the transient's duration; 0 when there is no free
  // part, NEVER when one does not die out.
  double settling = 0;
  // The course of the quickest part that matters: TIME_CONSTANTS_OF_A_COURSE of its time
  // constant, or PERIODS_OF_A_COURSE periods of the free oscillation, whichever is shorter;
  // NEVER when no part matters.
  double quickestCourse = NEVER;
  std::vector<Oscillation> oscillations;        // the source's first
  std::vector<ExponentialCourse> exponentials;  // the roots' and the damping's that matter
};

TimeScales timeScalesOf(const PerQuantity<TimeFunction>& functions);

}  // namespace toe
