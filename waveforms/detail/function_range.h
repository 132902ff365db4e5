// The least and the greatest value of a time function over a stretch of time, such as a column
// of the picture, which a band of the graph shows: of the whole function, its free and forced
// parts together, so that a band never shows a peak that does not happen.
//
// Between two times u < v a function lies below its chord plus K*(t - u)*(v - t)/2, K bounding
// |f''| there; the top of that parabola bounds its greatest value between them. Each term of a
// time function bounds its own second derivative in closed form (w^2 times the forced
// amplitude; |A|*P^2*e^(P*t) for an exponential, |M|*(b^2 + wfree^2)*e^(-b*t) for the damped
// oscillation), so the bound is known from the values at u and v. The values are taken first
// at the stretch's ends and at every crest and trough of its sinusoids, where the extremes lie
// or near them; then each piece whose parabola rises above the best value found by more than
// the tolerance is halved, until none does. The results are values that the
// function takes, within the tolerance of its true extremes and never beyond them.
#pragma once

#include <optional>

#include "waveforms/time_functions.h"

namespace toe {

struct ValueRange {
  double low = 0, high = 0;
};

// A value of a time function and a time at which it takes it.
struct TimedValue {
  double value = 0;
  double t = 0;  // s
};

// The range of f over [a, b], a < b, each end within a part in 10^4 of the largest magnitude
// that f has at the ends and the crests within [a, b] (a pixel is a part in 150 of a panel's
// height at least): f's values at two times.
//
// A stretch that holds more crests of one sinusoid than are worth finding one by one (far more
// than any column of the picture holds: the table's steps keep a column within a few periods)
// has the sum of its terms' ranges, which contains the function's range.
ValueRange rangeOf(const TimeFunction& f, double a, double b);
// The same with each end within `tolerance` (> 0) of the true extreme, for a stretch whose
// scale is known better than from its ends.
ValueRange rangeOf(const TimeFunction& f, double a, double b, double tolerance);

// The value of f of the greatest magnitude over [a, b] and a time at which f takes it, within
// `tolerance` (0: as rangeOf's); nothing for a stretch of more crests than are found one by
// one, which the caller takes in shorter pieces.
std::optional<TimedValue> greatestMagnitudeOf(const TimeFunction& f, double a, double b,
                                              double tolerance = 0);

// The range of the forced sinusoid alone over [a, b], from its ends and its crests within, in
// closed form.
ValueRange forcedRangeOf(const ForcedSinusoid& f, double a, double b);

}  // namespace toe
