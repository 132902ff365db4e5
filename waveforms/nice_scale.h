// Axis scales at round values: ticks at whole multiples of a step of 1, 2 or 5 times a power
// of ten, which a reader reads off without arithmetic.
#pragma once

#include <vector>

namespace toe {

// The round step that divides `range` (> 0) into about `intervals` parts: between 0.6 and 1.6
// times as many.
double niceStep(double range, int intervals);

struct NiceScale {
  double low = 0, high = 0, step = 0;
  // The decimals that show every tick's value exactly: 0 for a step of 1 or more.
  int decimals = 0;

  // low, low + step, ..., high, each a whole multiple of the step.
  std::vector<double> ticks() const;
};

// The scale from the tick at or below `low` to the tick at or above `high`. Equal ends get a
// scale around their value.
NiceScale niceScale(double low, double high, int intervals);

}  // namespace toe
