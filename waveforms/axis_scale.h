// The scales of the graph's axes: round ticks within the axis, numbered in a unit with the SI
// prefix that suits the axis's range (мкс, мс, с; мА, А; мВ, В, кВ), so that no label needs a
// power of ten or a long row of zeros.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "waveforms/decimal_time.h"
#include "waveforms/nice_scale.h"

namespace toe {

// The power of ten, a multiple of three from -12 to 12, whose prefix numbers `largest` (the
// largest magnitude on an axis) from 1 up to below 1000; 0 for zero.
int prefixPowerFor(double largest);
// "п", "н", "мк", "м", "", "к", "М", "Г" or "Т".
std::string_view prefixOf(int power);

// x in `digits` significant digits in the unit with the SI prefix that suits it, a no-break
// space between: "6,04 А", "−358 мА", "3,301 мс". The decimal sign is a comma unless another
// is given.
std::string prefixedText(double x, int digits, std::string_view unit, char decimalSign = ',');

// A length of time as a person reads it, in `digits` significant digits: below a minute in
// seconds with the prefix that suits it ("7,66 мс", "42,1 с"), below an hour in minutes
// ("2,50 мин"), beyond in hours ("12,8 ч"), never in kiloseconds; the unit by the time itself,
// so that 59.96 s is "60,0 с".
std::string timeText(double seconds, int digits, char decimalSign = ',');

struct AxisScale {
  double low = 0, high = 0;  // the axis's ends
  RoundStep step;
  // The ticks are the whole multiples k*step for k from the first to the last, counted in
  // whole steps, so that no quotient of two doubles can lose the last one.
  std::int64_t firstTick = 0, lastTick = -1;
  int prefixPower = 0;

  // The ticks from the first to the last.
  std::vector<double> ticks() const;
  // A tick's value in the axis's unit, with a decimal comma and a true minus sign.
  std::string label(double tick) const;
  // "мА" for the unit "А".
  std::string unit(std::string_view base) const;
};

// The value axis of a panel: from `least` to `most` with 5% of their difference as headroom at
// either end, ticks about `intervals` to the axis; more, up to `mostIntervals`, where fewer
// than three ticks would be labelled or a third of the axis would lie beyond the outermost.
AxisScale valueAxis(double least, double most, int intervals, double mostIntervals = 0);

// The time axis of a window: from 0 to `span`, its ticks a round step that divides the span,
// so that its end is a labelled tick: of the steps whose labels, each `characterWidth` wide a
// character, keep `gap` between them on an axis `length` long, the one that divides it into
// the number of intervals nearest to `intervals`; the coarsest when none does.
AxisScale timeAxis(DecimalTime span, double length, double characterWidth, double gap,
                   int intervals);

}  // namespace toe
