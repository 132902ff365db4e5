// The times of the table's rows: from the moment of switching to the end of the span, in steps
// of 1, 2 or 5 times a power of ten seconds, fine while a quick part of the transient needs
// them and coarser after it, so that no part is aliased and the table stays bounded. Every
// row's time is a whole multiple of its step, so that the t column reads as round numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "waveforms/nice_scale.h"
#include "waveforms/time_scales.h"

namespace toe {

// The table's rules.
inline constexpr double SAMPLES_PER_PERIOD = 20;  // of every oscillation while it lasts
inline constexpr double SAMPLES_PER_COURSE = 20;  // in the course of every exponential
inline constexpr double FEWEST_STEPS = 1000;      // over the span, whatever the transient
inline constexpr std::size_t MOST_ROWS = 100'001;
// The longest span, so that the source's samples take at most half of the rows.
inline constexpr double LONGEST_SPAN = 50;  // s
// The time axis is divided into about this many parts, and the span ends on one of them.
inline constexpr int TIME_AXIS_INTERVALS = 8;

// count * 10^exponent seconds for many counts of one exponent: the power of ten is found once.
class DecimalSeconds {
 public:
  explicit DecimalSeconds(int exponent);

  double operator()(std::int64_t count) const {
    const double whole = static_cast<double>(count);
    return divides_ ? whole / power_ : whole * power_;
  }

 private:
  double power_;  // 10^|exponent|
  bool divides_;  // a negative exponent divides, so that 10^-n is one rounding
};

// count * 10^exponent seconds, held exactly.
struct DecimalTime {
  std::int64_t count = 0;
  int exponent = 0;

  double seconds() const;
};

// Rows at (first + 1)*step, ..., (first + steps)*step; `first`*step ends the segment before.
struct TableSegment {
  RoundStep step;
  std::int64_t first = 0;
  std::int64_t steps = 0;
};

struct TableGrid {
  std::vector<TableSegment> segments;  // after the row at t = 0

  std::size_t rows() const;
  DecimalTime end() const;
  // The decimals that write every row's time exactly.
  int timeDecimals() const;

  // f(t) for every row's time in order, t = 0 first.
  template <typename F>
  void forEachTime(F&& f) const {
    f(0.0);
    for (const TableSegment& s : segments) {
      const DecimalSeconds seconds(s.step.exponent);
      for (std::int64_t k = s.first + 1; k <= s.first + s.steps; ++k) {
        f(seconds(k * s.step.multiple));
      }
    }
  }
};

// t (> 0) rounded up to a tick of a time axis of about TIME_AXIS_INTERVALS parts.
DecimalTime roundedUpToTick(double t);

// The span that the transient asks for: until it has settled, rounded up to a tick of the
// time axis, at most LONGEST_SPAN; two periods of the source when there is no free part.
DecimalTime spanOf(const TimeScales& scales);

// Steps of at most a twentieth of each oscillation's period while it lasts and a twentieth of
// each exponential's course within that course (for ever, when it grows), and at most a
// thousandth of the span and a twentieth of the source's period everywhere. Each is rounded
// down to 1, 2 or 5 times a power of ten. Should that need more than MOST_ROWS rows, the table
// ends at its last row within them, so that it is cut short rather than coarsened.
TableGrid chooseTableGrid(const TimeScales& scales, DecimalTime span);

}  // namespace toe
