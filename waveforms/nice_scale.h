// Round values for axes and time steps: 1, 2 or 5 times a power of ten, which a reader reads off
// without arithmetic, and the spans that a time axis ends on.
#pragma once

#include <vector>

#include "waveforms/decimal_time.h"

namespace toe {

// multiple * 10^exponent, the multiple 1, 2 or 5.
struct RoundStep {
  int multiple = 1;
  int exponent = 0;

  double value() const;
  // The decimals that show every whole multiple of the step exactly: 0 for a step of 1 or more.
  int decimals() const { return exponent < 0 ? -exponent : 0; }
  DecimalTime time() const { return {multiple, exponent}; }
};

// The n with 10^n <= x < 10^(n+1), for a positive x; -330 below the doubles' powers of ten and
// 308 above them, an infinity and a NaN included.
int decimalExponent(double x);

// The round step that divides `range` (> 0) into about `intervals` parts: between 0.6 and 1.6
// times as many.
RoundStep roundStepNear(double range, int intervals);

// The largest round step that is not above x (> 0).
RoundStep roundStepAtOrBelow(double x);

// The spans that a time axis ends on with a labelled tick, three to six round steps long:
// 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten. A span of one of them always has
// room for its labels in a window of half the picture's width, and is at most a third longer
// than the time it has to show.
// The least such span at or above t (> 0), and the greatest at or below `time` (a time of no
// length for one of no length).
DecimalTime axisSpanAtOrAbove(double t);
DecimalTime axisSpanAtOrBelow(DecimalTime time);

// The round steps that divide `span` into a whole number of intervals, from `fewest` to
// `most` of them, coarsest first.
std::vector<RoundStep> roundDivisors(DecimalTime span, int fewest, int most);

}  // namespace toe
